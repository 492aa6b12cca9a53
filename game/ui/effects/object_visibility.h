// Showing and hiding scene objects held by reference, as the menu and vehicle pages do with the
// objects their scenes give them. A reference that is unset or whose object is gone is skipped, so a
// page with a missing object still works.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace kickramp {

inline void SetVisible(const kr::Ref<kr::Object>& o, bool visible) {
  if (kr::Object* obj = o.Get()) obj->SetActive(visible);
}

// Hides every element of `list` except element `index`, which is shown; an index outside the list
// hides them all.
inline void ShowOnly(const std::vector<kr::Ref<kr::Object>>& list, int index) {
  for (std::size_t i = 0; i < list.size(); ++i) SetVisible(list[i], static_cast<int>(i) == index);
}

}  // namespace kickramp
