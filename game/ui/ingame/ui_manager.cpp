/*
 * Switches between pages in two ways: ShowOnly clears the other pages before showing its own,
 * while the pause, complete and fail calls just add theirs on top. Such a page stays up until the
 * next exclusive call hides it.
 */
#include "game/ui/ingame/ui_manager.h"
#include "game/ui/pages/page_set.h"

#include "engine/script/script_statics.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(UIManager) {
  KR_FIELDS(Menu, SelectLevel, Upgrade, Settings, Store, ExtCanvas, Pause, LevelComplete, LevelFail);
  KR_FIELD(OtherPage).Required();
  KR_OPS(ShowMenu, ShowLevels, ShowUpgrade, ShowStore, ShowSettings, ShowPause, ShowComplete, ShowFail,
         ShowBackPage);
}

void UIManager::OnCreate() {
  // ShowLevels clears defaultpage, so the static request is used up by the first switcher that
  // honours it.
  if (defaultpage == "levels") ShowLevels();
}

void UIManager::ShowOnly(const kr::Ref<kr::Object>& page) {
  // Pages are told apart by the address of the member, so callers must pass the member itself; a
  // copy would match none and its page would be hidden before being shown again.
  for (const kr::Ref<kr::Object>* p : {&Menu, &SelectLevel, &Upgrade, &Settings, &Store, &Pause, &LevelComplete, &LevelFail, &OtherPage})
    if (p != &page) PageSet::Show(*p, false);
  PageSet::Show(page, true);
}

void UIManager::ShowMenu() {
  ShowOnly(Menu);
  defaultpage.clear();
}

void UIManager::ShowLevels() {
  ShowOnly(SelectLevel);
  defaultpage.clear();
}

void UIManager::ShowUpgrade() { ShowOnly(Upgrade); }
void UIManager::ShowStore() { ShowOnly(Store); }

void UIManager::ShowSettings() {
  ShowOnly(Settings);
  defaultpage.clear();
}

void UIManager::ShowPause() { PageSet::Show(Pause, true); }
void UIManager::ShowComplete() { PageSet::Show(LevelComplete, true); }
void UIManager::ShowFail() { PageSet::Show(LevelFail, true); }

}  // namespace kickramp
