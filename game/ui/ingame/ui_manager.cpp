#include "game/ui/ingame/ui_manager.h"
#include "game/ui/pages/page_set.h"

#include "engine/script/script_statics.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(UIManager) {
  KR_FIELD(Menu);
  KR_FIELD(SelectLevel);
  KR_FIELD(Upgrade);
  KR_FIELD(Settings);
  KR_FIELD(Store);
  KR_FIELD(ExtCanvas);
  KR_FIELD(Pause);
  KR_FIELD(LevelComplete);
  KR_FIELD(LevelFail);
  KR_FIELD(OtherPage).Required();
  KR_OP(ShowMenu);
  KR_OP(ShowLevels);
  KR_OP(ShowUpgrade);
  KR_OP(ShowStore);
  KR_OP(ShowSettings);
  KR_OP(ShowPause);
  KR_OP(ShowComplete);
  KR_OP(ShowFail);
  KR_OP(ShowBackPage);
}

void UIManager::OnCreate() {
  if (defaultpage == "levels") ShowLevels();
}

void UIManager::ShowOnly(const kr::Ref<kr::Object>& page) {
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
