#include "game/level/in_game_ui_root.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kickramp {

void InGameUiRoot::ShowPage(int index, bool show) const {
  if (kr::Object* p = PageObject(index)) p->SetActive(show);
}

bool InGameUiRoot::PageVisible(int index) const {
  kr::Object* p = PageObject(index);
  return p && p->ActiveInHierarchy();
}

void InGameUiRoot::ShowHud(bool show) const {
  if (kr::Object* h = HudObject()) h->SetActive(show);
}

InGameUiRoot* InGameUiRoot::FindIn(kr::Engine& engine) { return engine.FindFirst<InGameUiRoot>(true); }

KR_REGISTER_COMPONENT(InGameUiRoot) { t.Abstract(); }

}  // namespace kickramp
