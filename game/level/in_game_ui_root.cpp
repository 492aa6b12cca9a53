/*
 * Implements the page, HUD and bar helpers on top of the lookups a concrete root supplies. The
 * page calls go through PageObject and the HUD calls through HudObject, so a null from either is
 * skipped or reads as not visible.
 */
#include "game/level/in_game_ui_root.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"

namespace kickramp {

kr::Object* InGameUiRoot::PageIn(const std::vector<kr::Ref<kr::Object>>& pages, int index) {
  // The sign is tested before the cast, since -1 as std::size_t would turn into a huge number.
  if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return nullptr;
  return pages[static_cast<std::size_t>(index)].Get();
}

void InGameUiRoot::SetBarFill(const kr::Ref<kr::Image>& bar, float fill) {
  if (kr::Image* image = bar.Get()) image->SetFillAmount(fill);
}

kr::Object* InGameUiRoot::BarParent(const kr::Ref<kr::Image>& bar) {
  kr::Image* image = bar.Get();
  return image ? image->GetObject().Parent() : nullptr;
}

void InGameUiRoot::ShowPage(int index, bool show) const {
  if (kr::Object* p = PageObject(index)) p->SetActive(show);
}

bool InGameUiRoot::PageVisible(int index) const {
  kr::Object* p = PageObject(index);
  // A page switched on under a hidden parent counts as not visible.
  return p && p->ActiveInHierarchy();
}

void InGameUiRoot::ShowHud(bool show) const {
  if (kr::Object* h = HudObject()) h->SetActive(show);
}

bool InGameUiRoot::HudVisible() const {
  kr::Object* h = HudObject();
  return h && h->ActiveInHierarchy();
}

InGameUiRoot* InGameUiRoot::FindIn(kr::Engine& engine) {
  if (InGameUiRoot* active = engine.FindFirst<InGameUiRoot>(false)) return active;
  return engine.FindFirst<InGameUiRoot>(true);
}

// Scripts and tests read the pages through the root, whichever root the scene carries.
KR_REGISTER_COMPONENT(InGameUiRoot) {
  t.Abstract();
  // The cast picks the non-const overload; the bare name would be ambiguous.
  t.Op("PageVisible", static_cast<bool (InGameUiRoot::*)(int)>(&InGameUiRoot::PageVisible));
  KR_OP(HudVisible);
}

}  // namespace kickramp
