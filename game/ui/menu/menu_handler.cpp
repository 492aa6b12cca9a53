/*
 * Runs a two-page menu whose page changes are carried out by the PageSet on the same object.
 * Start-up writes the stored defaults, opens the main page, then brings sound and the coin label
 * in line with the preferences. After that a press enters through OnBtnClick, and the set's row
 * either switches pages or calls back into an operation here. Sounds go through SoundsHandler, and
 * are skipped when there is none.
 */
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
#include "game/ui/pages/page_set.h"

namespace kickramp {

namespace {
constexpr int kMainPage = 0;
}  // namespace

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
  // Settings reads its steering highlight from this same key, so a settings page that starts after
  // this shows the arrows.
  prefs.SetInt(StaticVariables::sv_iprefControls, kArrowButtons);
}

// Looks the set up on each call instead of keeping it, so the error is logged again at each use
// while the set is absent.
kr::Ref<PageSet> MenuHandler::Pages() {
  PageSet* set = GetObject().GetComponent<PageSet>();
  if (!set) Log().Error("MenuHandler " + GetObject().Path() + ": no PageSet beside it; the menu has no pages");
  return kr::Ref<PageSet>(set);
}

void MenuHandler::Enable_UIObj(int ID) {
  // The test comes before the cast below, which would turn -1 into a huge index. With two pages, 0
  // and 1 pass while -1 and 2 are only logged.
  if (ID < 0 || ID >= static_cast<int>(mg_UIObjs.size())) {
    Log().Warning("MenuHandler: no page " + std::to_string(ID) + " among " + std::to_string(mg_UIObjs.size()));
    return;
  }
  if (PageSet* set = Pages().Get()) set->Switch(mg_UIObjs[static_cast<std::size_t>(ID)]);
}

// Copies the stored total at the moment of the call; coins earned or spent later need another call
// to show.
void MenuHandler::Update_CoinsText() {
  if (kr::Text* t = Text_TotalCoins.Get())
    t->SetText(std::to_string(StaticVariables::iTotalCoins(PlayerPrefs(GetEngine()))));
}

void MenuHandler::OnBtnClick(std::string _str) {
  // The click sounds before the row is looked up, so a name without a row is still heard. The set
  // receives this handler so that a row can run operations such as Play on it.
  if (SoundsHandler* sound = SoundsHandler::Instance.Get()) sound->OnPlayEffect(eEffectSoundSource::Button);
  // "Btn_FreeCash", "Btn_FreeGift", "Btn_SignIn", "Btn_LB", "Btn_Ach" and "Btn_Promo" have no row:
  // the components wired beside this one on their buttons serve them.
  if (PageSet* set = Pages().Get()) set->Press(*this, _str);
}

void MenuHandler::ChangeSoundState() {
  if (SoundsHandler* sound = SoundsHandler::Instance.Get()) sound->ChangeSoundState();
}

void MenuHandler::OpenMoreGames() {
  if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->OpenLink(kMoreGamesLink);
}

void MenuHandler::Play() {
  // The target is written before the load is requested, because the loading scene takes its
  // destination from this variable.
  StaticVariables::str_SceneToLoad = "F_Upgrade";
  GetEngine().LoadScene("LoadingScene");
}

void MenuHandler::checkForSoundButtons() {
  // Only a stored 1 counts as on; any other value shows the off label.
  const bool on = StaticVariables::iSoundStatus(PlayerPrefs(GetEngine())) == 1;
  PageSet::Show(Text_SoundOn, on);
  PageSet::Show(Text_SoundOff, !on);
}

// Swaps the two buttons; the log line names the one now on offer, so a sign-in logs "Sign OUT".
void MenuHandler::OnSignedInResponse() {
  PageSet::Show(spr_SignIn, false);
  PageSet::Show(spr_SignOut, true);
  Log().Info("---- Sign OUT");
}

void MenuHandler::OnSignedOutResponse() {
  PageSet::Show(spr_SignIn, true);
  PageSet::Show(spr_SignOut, false);
  Log().Info("---- Sign IN");
}

KR_REGISTER_COMPONENT(MenuHandler) {
  KR_FIELD(mg_UIObjs);
  KR_FIELD(Text_TotalCoins).Required();
  KR_FIELDS(Text_SoundOn, Text_SoundOff, spr_SignIn, spr_SignOut);
  KR_FIELD(Btn_Rate);  // no behaviour reads it
  KR_FIELD(mi_PageID);
  KR_OPS(Enable_UIObj, Update_CoinsText, OnBtnClick, checkForSoundButtons, OnSignedInResponse,
         OnSignedOutResponse, CheckSignInState, SetSocialButtonVisibility);
  KR_OPS(ChangeSoundState, OpenMoreGames, Play);
}

}  // namespace kickramp
