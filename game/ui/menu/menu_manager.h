// MenuManager: the controller of the level-session menu, the scene "MenuPage". The level pages of the
// game scene come back to it through the scene "Loading".
//
// It owns the menu's five pages by index (AllMenus, indexed by Menu) and shows exactly one of them.
// Opening the vehicle page or the level page also shows the loading overlay for 1.8 s of game time;
// the overlay closes on that schedule even when another page has been opened meanwhile.
//
// Start-up (OnStart), in this order: the privacy pop-up is hidden; "soundKey" and "musicKey" become
// "true" when never set; "DinoUnlocked0" is stored "true" (vehicle 0 is always owned); screen sleep is
// turned off; the scene's music track 0 starts; "UnlockedLevels" becomes 1 when it reads 0; the time
// scale goes back to 1 (a level left while paused); `instance` is set; then the vehicle page opens when
// the player comes back through the level-complete page's next-level action (`fromLevelComplete`,
// consumed here), otherwise `DefaultMenu`. The ad manager hears of the menu (and of the vehicle page
// when that opens); the banner shows last.
//
// Statics live for the process: `fromLevelComplete` (game/state/menu_return.h) is set by the level's
// end pages before they load "Loading"; `instance` is the controller of the loaded menu and reads
// null once its scene is gone.
// Every page and overlay field may be unset; a missing one is skipped.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"
#include "game/ads/ad_page_type.h"
#include "game/garage/vehicle_pages_menu.h"
#include "game/state/menu_return.h"

namespace kr {
class Object;
}

namespace kickramp {

class MenuManager : public VehiclePagesMenu, public MenuReturn {
 public:
  // The pages by their index in AllMenus.
  enum class Menu : int { MainMenu = 0, CarSelection = 1, LevelSelection = 2, Store = 3, Settings = 4 };

  // Game seconds the loading overlay covers a newly opened vehicle or level page.
  static constexpr double kLoadingOverlaySeconds = 1.8;
  // The scene of the daily bonus.
  static constexpr const char* kDailyBonusScene = "pubg dailybonus";

  KR_INSTANCE_SLOT(MenuManager, instance, {.fill = kr::kAtStart});
  // The page a normal start opens; nothing in the game changes it.
  KR_STATIC(MenuManager, Menu, DefaultMenu, Menu::MainMenu);

  std::vector<kr::Ref<kr::Object>> AllMenus;  // indexed by Menu
  kr::Ref<kr::Object> menucar;                // the vehicle on the main menu
  kr::Ref<kr::Object> allVsCars;              // the vehicle page's showroom vehicles
  kr::Ref<kr::Object> LoadingPage;            // loading overlay
  kr::Ref<kr::Object> privacyPolicyPopUp;
  kr::Ref<kr::Object> ExitPage;               // exit confirmation
  kr::Ref<kr::Object> signInBtn, signOutBtn;  // kept for the scenes; no behaviour

  void OnStart() override;

  // Hides every page and shows page `menu`; an index outside AllMenus changes nothing.
  void ShowMenu(int menu);
  void ShowMenu(Menu menu) { ShowMenu(static_cast<int>(menu)); }
  // What the vehicle pages ask: ShowMenu(Store), and allVsCars shown.
  void OpenStore() override { ShowMenu(Menu::Store); }
  void ShowShowroomVehicles() override;

  // The main menu's play: the menu vehicle goes (the vehicle page shows its own).
  void menuplay();
  void Levelselction();
  void RequestAd();
  void ShowBanner();
  void ShowPrivacyPolicy();
  void ClosePrivacyPolicy();
  void ExitPageClick();
  // Quits the game when `exit`; otherwise only hides the exit page.
  void Exitgame(bool exit);
  void closeLoading();
  // Back from the vehicle page: its showroom vehicles go, the menu vehicle returns.
  void backcardesable();
  void LoadDailyBonus();
  void GPSSIgnIn();
  // The sign-in and achievement services: none on this platform, so these do nothing.
  void SignInBtnCheck() {}
  void GPSSignOut() {}
  void ShowAchievements() {}
  void ShowLeaderBoard() {}

 private:
  // The page event to the ad manager with the stored "SelectedLevel", when there is an ad manager.
  void ReportPage(AdPageType page);
};

}  // namespace kickramp
