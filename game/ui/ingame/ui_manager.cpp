#include "game/ui/ingame/ui_manager.h"

#include "engine/script/script_statics.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kickramp {

namespace {
void Show(const kr::Ref<kr::Object>& o, bool on) {
  if (kr::Object* p = o.Get()) p->SetActive(on);
}
}  // namespace

KR_REGISTER_COMPONENT(UIManager) {
  t.Field("Menu", &UIManager::Menu);
  t.Field("SelectLevel", &UIManager::SelectLevel);
  t.Field("Upgrade", &UIManager::Upgrade);
  t.Field("Settings", &UIManager::Settings);
  t.Field("Store", &UIManager::Store);
  t.Field("ExtCanvas", &UIManager::ExtCanvas);
  t.Field("Pause", &UIManager::Pause);
  t.Field("LevelComplete", &UIManager::LevelComplete);
  t.Field("LevelFail", &UIManager::LevelFail);
  t.Field("OtherPage", &UIManager::OtherPage).Required();
  t.Op("ShowMenu", &UIManager::ShowMenu);
  t.Op("ShowLevels", &UIManager::ShowLevels);
  t.Op("ShowUpgrade", &UIManager::ShowUpgrade);
  t.Op("ShowStore", &UIManager::ShowStore);
  t.Op("ShowSettings", &UIManager::ShowSettings);
  t.Op("ShowPause", &UIManager::ShowPause);
  t.Op("ShowComplete", &UIManager::ShowComplete);
  t.Op("ShowFail", &UIManager::ShowFail);
  t.Op("ShowBackPage", &UIManager::ShowBackPage);
}

void UIManager::OnCreate() {
  obj = this;
  if (defaultpage == "levels") ShowLevels();
}

void UIManager::ShowOnly(const kr::Ref<kr::Object>& page) {
  for (const kr::Ref<kr::Object>* p : {&Menu, &SelectLevel, &Upgrade, &Settings, &Store, &Pause, &LevelComplete, &LevelFail, &OtherPage})
    if (p != &page) Show(*p, false);
  Show(page, true);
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

void UIManager::ShowPause() { Show(Pause, true); }
void UIManager::ShowComplete() { Show(LevelComplete, true); }
void UIManager::ShowFail() { Show(LevelFail, true); }

// Scripts reach the live instance as Static.UIManager.obj; a relaunch clears it.
KR_SCRIPT_STATIC("UIManager.obj", UIManager::obj);

}  // namespace kickramp
