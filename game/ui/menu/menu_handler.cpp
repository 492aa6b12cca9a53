#include "game/ui/menu/menu_handler.h"

#include "engine/script/script_statics.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/audio/listener_volume.h"
#include "game/audio/sounds_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/ui/effects/page_anim_handler.h"
#include "game/ui/effects/object_visibility.h"

namespace kickramp {

namespace {
constexpr int kMainPage = 0;
constexpr int kSettingsPage = 1;
}  // namespace

void MenuHandler::OnCreate() { _instance = this; }

void MenuHandler::OnStart() {
  kr::Engine& e = GetEngine();
  kr::Prefs& prefs = PlayerPrefs(e);
  keys::UnlockedLevels.Set(prefs, kUnlockedLevelsAtStart);
  Log().Info("unlocked levels " + std::to_string(StaticVariables::iUnlockLevels(prefs)) + ", unlocked vehicles " +
             StaticVariables::strUnlockedVehicles(prefs));
  StaticVariables::isShowLevelsPage = true;
  Enable_UIObj(kMainPage);
  ApplySoundStatusToListener(e);
  Update_CoinsText();
  Invoke(&MenuHandler::CheckSignInState, kSignInCheckSeconds);
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnChangeBGSound(eBGSoundSource::Menu);
  prefs.SetInt(StaticVariables::sv_iprefControls, kArrowButtons);
}

void MenuHandler::Enable_UIObj(int ID) {
  if (ID < 0 || ID >= static_cast<int>(mg_UIObjs.size())) {
    Log().Warning("MenuHandler: no page " + std::to_string(ID) + " among " + std::to_string(mg_UIObjs.size()));
    return;
  }
  for (const kr::Ref<kr::Object>& ref : mg_UIObjs) {
    kr::Object* page = ref.Get();
    if (!page) continue;
    if (auto* anim = page->GetComponent<PageAnimHandler>()) anim->Call_TweenOut();
    page->SetLocalScale(kr::Vec3::Zero());
  }
  if (kr::Object* page = mg_UIObjs[static_cast<std::size_t>(ID)].Get()) {
    page->SetLocalScale(kr::Vec3::One());
    if (auto* anim = page->GetComponent<PageAnimHandler>()) anim->Call_TweenIn();
  }
}

void MenuHandler::Update_CoinsText() {
  if (kr::Text* t = Text_TotalCoins.Get())
    t->SetText(std::to_string(StaticVariables::iTotalCoins(PlayerPrefs(GetEngine()))));
}

void MenuHandler::OnBtnClick(std::string _str) {
  SoundsHandler* sound = SoundsHandler::Instance.Get();
  if (sound) sound->OnPlayEffect(eEffectSoundSource::Button);
  if (_str == "Btn_Settings") {
    Enable_UIObj(kSettingsPage);
  } else if (_str == "Btn_SetBack") {
    Enable_UIObj(kMainPage);
  } else if (_str == "Btn_Sound") {
    if (sound) sound->ChangeSoundState();
    Invoke(&MenuHandler::checkForSoundButtons, kSoundLabelSeconds);
  } else if (_str == "Btn_MG") {
    if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->OpenLink(kMoreGamesLink);
  } else if (_str == "Btn_Play") {
    StaticVariables::str_SceneToLoad = "F_Upgrade";
    GetEngine().LoadScene("LoadingScene");
  } else if (_str == "Btn_Rate") {
    Invoke(&MenuHandler::SetSocialButtonVisibility, kSocialButtonSeconds);
  }
  // "Btn_FreeCash", "Btn_FreeGift", "Btn_SignIn", "Btn_LB", "Btn_Ach" and "Btn_Promo" are served by
  // the components wired beside this one on their buttons.
}

void MenuHandler::checkForSoundButtons() {
  const bool on = StaticVariables::iSoundStatus(PlayerPrefs(GetEngine())) == 1;
  SetVisible(Text_SoundOn, on);
  SetVisible(Text_SoundOff, !on);
}

void MenuHandler::OnSignedInResponse() {
  SetVisible(spr_SignIn, false);
  SetVisible(spr_SignOut, true);
  Log().Info("---- Sign OUT");
}

void MenuHandler::OnSignedOutResponse() {
  SetVisible(spr_SignIn, true);
  SetVisible(spr_SignOut, false);
  Log().Info("---- Sign IN");
}

KR_REGISTER_COMPONENT(MenuHandler) {
  t.Field("mg_UIObjs", &MenuHandler::mg_UIObjs);
  t.Field("Text_TotalCoins", &MenuHandler::Text_TotalCoins).Required();
  t.Field("Text_SoundOn", &MenuHandler::Text_SoundOn);
  t.Field("Text_SoundOff", &MenuHandler::Text_SoundOff);
  t.Field("spr_SignIn", &MenuHandler::spr_SignIn);
  t.Field("spr_SignOut", &MenuHandler::spr_SignOut);
  t.Field("Btn_Rate", &MenuHandler::Btn_Rate);  // no behaviour reads it
  t.Field("mi_PageID", &MenuHandler::mi_PageID);
  t.Op("Enable_UIObj", &MenuHandler::Enable_UIObj);
  t.Op("Update_CoinsText", &MenuHandler::Update_CoinsText);
  t.Op("OnBtnClick", &MenuHandler::OnBtnClick);
  t.Op("checkForSoundButtons", &MenuHandler::checkForSoundButtons);
  t.Op("OnSignedInResponse", &MenuHandler::OnSignedInResponse);
  t.Op("OnSignedOutResponse", &MenuHandler::OnSignedOutResponse);
  t.Op("CheckSignInState", &MenuHandler::CheckSignInState);
  t.Op("SetSocialButtonVisibility", &MenuHandler::SetSocialButtonVisibility);
}

// Scripts reach the live instance as Static.MenuHandler._instance; a relaunch clears it.
KR_SCRIPT_STATIC("MenuHandler._instance", MenuHandler::_instance);

}  // namespace kickramp
