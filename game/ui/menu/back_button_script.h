// BackButtonScript: keeps its (root) object alive across scene loads. Page-to-page back movement is
// each page's own "Back" button (UIHandler, MenuManager); the device back key belongs to the exit
// prompt, so the back handler here does nothing.
//
// Only the first such object lives on: a scene that is loaded again brings another copy, which
// removes its own object at once, so copies never pile up across visits.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kickramp {

class BackButtonScript : public kr::Component {
 public:
  void OnCreate() override;
  void OnBackButton() {}

 private:
  KR_INSTANCE_SLOT(BackButtonScript, kept_, {.fillIfEmpty = kr::kAtCreate});
};

}  // namespace kickramp
