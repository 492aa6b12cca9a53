/*
 * Drives the level-session menu: it prepares the stored progress and switches at start, picks the
 * first page, and later changes pages on request. ShowMenu is the one path that switches AllMenus,
 * while menuplay and backcardesable only swap vehicles around such a switch. Page events reach the
 * ad manager through ReportPage, apart from the page change itself, so showing a page does not
 * report it. Sound, ads, banner and host are looked up when needed and skipped when absent.
 */
#include "game/ui/menu/menu_manager.h"

#include <string>

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/prefs/prefs.h"
#include "engine/script/script_statics.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/audio/sound_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

namespace {
// The scene sound manager's page sound and menu music.
constexpr int kPageSound = 0;
constexpr int kMenuMusic = 0;
// Game seconds before the sign-in check; there is no sign-in service, so it does nothing.
constexpr double kSignInCheckSeconds = 4.0;
}  // namespace

void MenuManager::OnStart() {
  kr::Engine& e = GetEngine();
  kr::Prefs& prefs = PlayerPrefs(e);
  PageSet::Show(privacyPolicyPopUp, false);
  // An absent switch is never "true", so a first start turns both on.
  for (const FlagKey& key : {keys::SoundKey, keys::MusicKey}) {
    // The raw string tells a switch that was never stored from one turned off: "" is filled with
    // true, while a stored "false" is not empty and keeps the player's choice.
    if (!prefs.GetString(key.name).empty()) continue;
    key.Set(prefs, true);
    Log().Info(std::string(key.name) + " set to true");
  }
  keys::DinoUnlocked.Set(prefs, 0, true);
  if (kr::Host* host = e.GetService<kr::Host>()) host->SetScreenSleepAllowed(false);
  if (SoundManager* sm = SoundManager::_instance.Get()) sm->PlayMusic(kMenuMusic);
  // Only 0 is replaced; progress such as 7 stays as it is.
  if (keys::UnlockedLevels.Get(prefs) == 0) keys::UnlockedLevels.Set(prefs, 1);
  Log().Info("UnlockedLevels " + std::to_string(keys::UnlockedLevels.Get(prefs)));
  // The loading overlay's close is timed in game seconds, so a scale left at 0 would keep the
  // overlay up.
  e.SetTimeScale(1);
  // Sent on both paths: a return from a finished level reports Menu first and Upgrade after it, a
  // normal start only Menu.
  ReportPage(AdManager::PageType::Menu);
  if (fromLevelComplete) {
    ShowMenu(Menu::CarSelection);
    // The flag outlives the scene, so without this reset each later start of the menu would open
    // the vehicle page again.
    fromLevelComplete = false;
    PageSet::Show(menucar, false);
    ReportPage(AdManager::PageType::Upgrade);
  } else {
    ShowMenu(DefaultMenu);
  }
  ShowBanner();
}

void MenuManager::ShowShowroomVehicles() { PageSet::Show(allVsCars, true); }

void MenuManager::ShowMenu(int menu) {
  // The check precedes the sound and the hiding, so a bad index leaves the current page up and
  // silent.
  if (menu < 0 || menu >= static_cast<int>(AllMenus.size())) {
    Log().Warning("MenuManager: no page " + std::to_string(menu) + " among " + std::to_string(AllMenus.size()));
    return;
  }
  if (SoundManager* sm = SoundManager::_instance.Get()) sm->PlaySound(kPageSound);
  // Every page goes first, so a page shown again is told it left and came back.
  PageSet::ShowOnly(AllMenus, -1);
  PageSet::Show(AllMenus[static_cast<std::size_t>(menu)], true);
  const Menu m = static_cast<Menu>(menu);
  // Vehicle page 1 and level page 2 go on to the overlay, pages 0, 3 and 4 stop here. An index
  // above 4 in a longer AllMenus would get the overlay too.
  if (m == Menu::MainMenu || m == Menu::Store || m == Menu::Settings) return;
  PageSet::Show(LoadingPage, true);
  // A page opened at game second 10.0 loses its overlay at 11.8.
  Invoke(&MenuManager::closeLoading, kLoadingOverlaySeconds);
}

// Only hides the menu vehicle and reports the page; the switch to the vehicle page has to come
// from ShowMenu.
void MenuManager::menuplay() {
  PageSet::Show(menucar, false);
  ReportPage(AdManager::PageType::Upgrade);
}

void MenuManager::Levelselction() { ReportPage(AdManager::PageType::LvlSelection); }

void MenuManager::RequestAd() {
  // Passes a fixed 1 where ReportPage passes the stored level.
  if (AdManager* ads = AdManager::instance.Get()) ads->RunActions(AdManager::PageType::Requestad, 1, 0);
}

void MenuManager::ShowBanner() {
  if (bannerAd* banner = bannerAd::instance.Get()) banner->showBanner();
}

// Reads the level at each report, so a newly stored selection goes out with the next event.
void MenuManager::ReportPage(AdPageType page) {
  if (AdManager* ads = AdManager::instance.Get())
    ads->RunActions(page, keys::SelectedLevel.Get(PlayerPrefs(GetEngine())), 0);
}

void MenuManager::ShowPrivacyPolicy() { PageSet::Show(privacyPolicyPopUp, true); }

void MenuManager::ClosePrivacyPolicy() { PageSet::Show(privacyPolicyPopUp, false); }

void MenuManager::ExitPageClick() {
  PageSet::Show(ExitPage, true);
  kr::AdsService* ads = GetEngine().GetService<kr::AdsService>();
  // Without an ads service this logs "false", the same as for a network that is not initialised.
  Log().Info(std::string("exit page; ad network initialised: ") +
             (ads && ads->Secondary().IsInitialized() ? "true" : "false"));
}

void MenuManager::Exitgame(bool exit) {
  if (!exit) {
    PageSet::Show(ExitPage, false);
    return;
  }
  // The host is asked first; the engine's own quit, with code 0, is the way out when no host
  // service exists.
  if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->Quit();
  else GetEngine().RequestQuit(0);
}

void MenuManager::closeLoading() { PageSet::Show(LoadingPage, false); }

void MenuManager::backcardesable() {
  PageSet::Show(allVsCars, false);
  PageSet::Show(menucar, true);
}

void MenuManager::LoadDailyBonus() { GetEngine().LoadScene(kDailyBonusScene); }

void MenuManager::GPSSIgnIn() { Invoke(&MenuManager::SignInBtnCheck, kSignInCheckSeconds); }

// These numbers must match both the enum and the order of the pages in AllMenus.
KR_REGISTER_ENUM(MenuManager::Menu,
                 {{"MainMenu", 0}, {"CarSelection", 1}, {"LevelSelection", 2}, {"Store", 3}, {"Settings", 4}});

KR_REGISTER_COMPONENT(MenuManager) {
  KR_FIELD(AllMenus);
  KR_REQUIRED_FIELDS(menucar, allVsCars, LoadingPage, privacyPolicyPopUp, ExitPage);
  KR_FIELDS(signInBtn, signOutBtn);
  // ShowMenu has an int and a Menu overload, so the cast is needed to choose the one that is
  // registered.
  t.Op("ShowMenu", static_cast<void (MenuManager::*)(int)>(&MenuManager::ShowMenu));
  KR_OPS(menuplay, Levelselction, RequestAd, ShowBanner, ShowPrivacyPolicy, ClosePrivacyPolicy, ExitPageClick,
         Exitgame, closeLoading, backcardesable, LoadDailyBonus, GPSSIgnIn, SignInBtnCheck, GPSSignOut,
         ShowAchievements, ShowLeaderBoard);
}

}  // namespace kickramp
