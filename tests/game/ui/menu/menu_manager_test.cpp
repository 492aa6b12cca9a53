// The "MenuPage" controller: its start-up defaults, the page it opens, the page switch with its
// loading overlay, and the menu's buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/menu/menu_manager.h"
#include "tests/game/ui/menu/menu_world.h"

namespace kickramp {
namespace {

using test::MenuWorld;

// The order must match the values of MenuManager::Menu, because the tests compare an index into
// this list with the enum cast to int.
const char* const kPages[] = {"/Pages/MainMenu", "/Pages/CarSelection", "/Pages/LevelSelection", "/Pages/Store",
                              "/Pages/Settings"};

// The page shown, or -1 when none or several are.
int ShownPage(MenuWorld& w) {
  int shown = -1;
  for (int i = 0; i < 5; ++i)
    if (w.Visible(kPages[i])) {
      // A second visible page gives -1 just as no page does, so a comparison with a valid index
      // also proves that the page is shown alone.
      if (shown != -1) return -1;
      shown = i;
    }
  return shown;
}

TEST(MenuManagerStart, AFirstStartStoresTheDefaultsAndALaterStartKeepsWhatWasSet) {
  MenuWorld w;
  w.Open();
  EXPECT_EQ(w.P().GetString("soundKey"), "true");
  EXPECT_EQ(w.P().GetString("musicKey"), "true");
  EXPECT_EQ(w.P().GetInt("UnlockedLevels", -1), 1);
  EXPECT_EQ(w.P().GetString("DinoUnlocked0"), "true");
  EXPECT_FALSE(w.host->ScreenSleepAllowed());
  EXPECT_FALSE(w.Visible("/PrivacyPolicy"));
  EXPECT_EQ(w.sound.Silent().CountPlays("sounds/music_menu.ogg"), 1u) << "the switch is on before the music starts";

  // These values differ from the defaults, and the next Open is a new launch over the same store.
  // A start that wrote its defaults without looking would be caught by the checks below.
  w.P().SetString("soundKey", "false");
  w.P().SetString("musicKey", "false");
  w.P().SetInt("UnlockedLevels", 4);
  w.P().SetString("DinoUnlocked0", "false");
  w.Open();
  EXPECT_EQ(w.P().GetString("soundKey"), "false");
  EXPECT_EQ(w.P().GetString("musicKey"), "false");
  EXPECT_EQ(w.P().GetInt("UnlockedLevels"), 4);
  EXPECT_EQ(w.P().GetString("DinoUnlocked0"), "true") << "vehicle 0 is owned at every start";
  EXPECT_EQ(w.sound.Silent().CountPlays("sounds/music_menu.ogg"), 0u) << "music off";
  EXPECT_EQ(w.sound.Silent().CountPlays("sounds/menu_page.wav"), 0u) << "sound off";
}

TEST(MenuManagerStart, ALevelLeftWhilePausedRunsAtFullSpeedInTheMenu) {
  MenuWorld w;
  // Launched by hand, because MenuWorld::Open loads the scene straight after the launch and leaves
  // no moment to stop the time scale in between.
  kr::Engine& e = w.sound.Launch();
  e.SetTimeScale(0);
  ASSERT_TRUE(e.LoadSceneNow("MenuPage"));
  w.Frames(1);
  EXPECT_EQ(e.TimeScale(), 1.0);
}

TEST(MenuManagerStart, TheNextLevelActionOpensTheVehiclePageOnceAndHomeOpensTheDefaultPage) {
  MenuWorld w;
  struct Case {
    bool fromLevelComplete;
    int page;
    bool menuCar, overlay;
  };
  // Home opens page 0 with the menu vehicle and no overlay; the next-level action opens page 1
  // with the overlay and without the menu vehicle.
  for (const Case& c : {Case{false, 0, true, false}, Case{true, 1, false, true}}) {
    SCOPED_TRACE(c.fromLevelComplete ? "from the next-level action" : "home");
    // Set before Open, since the menu reads the flag during its start and clears it there.
    MenuManager::fromLevelComplete = c.fromLevelComplete;
    w.Open();
    EXPECT_EQ(ShownPage(w), c.page);
    EXPECT_EQ(w.Visible("/MenuCar"), c.menuCar);
    EXPECT_EQ(w.Visible("/LoadingOverlay"), c.overlay);
    EXPECT_FALSE(MenuManager::fromLevelComplete) << "consumed by the start";
    // One play means that the start goes straight to its page; opening the default page first and
    // then the vehicle page would give two.
    EXPECT_EQ(w.sound.Silent().CountPlays("sounds/menu_page.wav"), 1u) << "one page switch";
  }
  // The flag was consumed: the next start is a normal one.
  w.Open();
  EXPECT_EQ(ShownPage(w), 0);
  EXPECT_TRUE(w.Visible("/MenuCar"));
}

TEST(MenuManagerPages, EachPageShowsAloneAndOnlyTheVehicleAndLevelPagesOpenBehindTheOverlay) {
  MenuWorld w;
  MenuManager& m = w.Open();
  struct Case {
    MenuManager::Menu page;
    bool overlay;
  };
  // The menu starts on the main page, so the list begins with another one. Pages with and without
  // the overlay take turns, up to the last two.
  const Case cases[] = {{MenuManager::Menu::CarSelection, true}, {MenuManager::Menu::MainMenu, false},
                        {MenuManager::Menu::LevelSelection, true}, {MenuManager::Menu::Store, false},
                        {MenuManager::Menu::Settings, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.page));
    // Drops the plays of the start or the round before, so the count below belongs to this switch.
    w.sound.Silent().ClearPlays();
    m.ShowMenu(c.page);
    w.Frames(1);
    EXPECT_EQ(ShownPage(w), static_cast<int>(c.page));
    EXPECT_EQ(w.Visible("/LoadingOverlay"), c.overlay);
    EXPECT_EQ(w.sound.Silent().CountPlays("sounds/menu_page.wav"), 1u);
    // Waits until the overlay has closed by its own timer. Otherwise it could still cover the next
    // page, and a page that should open without it would fail.
    w.Seconds(MenuManager::kLoadingOverlaySeconds + 0.05);
    EXPECT_FALSE(w.Visible("/LoadingOverlay"));
  }

  // An index the menu does not have changes nothing.
  w.sound.Silent().ClearPlays();
  for (int bad : {-1, 5}) m.ShowMenu(bad);
  w.Frames(1);
  // The loop ended on the settings page, which is index 4, so that page must still be the one
  // shown.
  EXPECT_EQ(ShownPage(w), 4);
  EXPECT_TRUE(w.sound.Silent().Plays().empty());
}

TEST(MenuManagerPages, TheOverlayClosesOnTheFirstSwitchsScheduleEvenAfterAnotherSwitch) {
  MenuWorld w;
  MenuManager& m = w.Open();
  m.ShowMenu(MenuManager::Menu::CarSelection);
  w.Seconds(1.0);
  m.ShowMenu(MenuManager::Menu::LevelSelection);
  // The checks fall on both sides of 1.8 s: 1.0 + 0.7 = 1.7 s after the first switch the overlay
  // is still up, and at 1.85 s it is gone. If the second switch restarted the timer, the overlay
  // would last until 2.8 s.
  w.Seconds(0.7);
  EXPECT_TRUE(w.Visible("/LoadingOverlay"));
  w.Seconds(0.15);
  EXPECT_FALSE(w.Visible("/LoadingOverlay")) << "1.8 s after the first switch";
  EXPECT_EQ(ShownPage(w), 2);
}

TEST(MenuManagerButtons, OverlaysVehiclesAndTheExitPage) {
  MenuWorld w;
  MenuManager& m = w.Open();
  m.ShowPrivacyPolicy();
  EXPECT_TRUE(w.Visible("/PrivacyPolicy"));
  m.ClosePrivacyPolicy();
  EXPECT_FALSE(w.Visible("/PrivacyPolicy"));

  m.menuplay();
  EXPECT_FALSE(w.Visible("/MenuCar"));
  m.ShowMenu(MenuManager::Menu::CarSelection);
  EXPECT_TRUE(w.Visible("/AllVsCars")) << "the vehicle page shows the showroom vehicles";
  m.backcardesable();
  EXPECT_FALSE(w.Visible("/AllVsCars"));
  EXPECT_TRUE(w.Visible("/MenuCar"));

  // Shown by hand, so that closeLoading has something to hide without a page switch and its timer.
  m.LoadingPage->SetActive(true);
  m.closeLoading();
  EXPECT_FALSE(w.Visible("/LoadingOverlay"));

  m.ExitPageClick();
  EXPECT_TRUE(w.Visible("/ExitPage"));
  m.Exitgame(false);
  EXPECT_FALSE(w.Visible("/ExitPage"));
  EXPECT_FALSE(w.E().QuitRequested());
  m.Exitgame(true);
  EXPECT_TRUE(w.E().QuitRequested());
  // Stops here when nothing was recorded, because reading the last element of an empty list is
  // undefined.
  ASSERT_FALSE(w.host->Calls().empty());
  EXPECT_EQ(w.host->Calls().back().method, "quit");
}

TEST(MenuManagerButtons, TheDailyBonusButtonLoadsTheDailyBonusScene) {
  MenuWorld w;
  w.Open().LoadDailyBonus();
  // The scene changes with this frame, and the old scene's objects, the controller among them, are
  // gone after it.
  w.Frames(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "pubg dailybonus");
  EXPECT_EQ(MenuManager::instance.Get(), nullptr) << "the menu controller went with its scene";
}

TEST(MenuManagerPages, AMenuWithMissingPagesStillStarts) {
  test::SoundWorld w;
  // The page list has one entry, the controller's own object, and the other references are left
  // unset. Asking for page 1 through the flag must end in a log line, and the flag must still be
  // cleared.
  w.Scene("MenuPage", R"({ "name": "Menu", "components": [ { "type": "MenuManager", "AllMenus": ["/Menu"] } ] })");
  w.Launch();
  MenuManager::fromLevelComplete = true;
  ASSERT_TRUE(w.E().LoadSceneNow("MenuPage"));
  w.Frames(1);
  ASSERT_NE(MenuManager::instance.Get(), nullptr);
  EXPECT_FALSE(MenuManager::fromLevelComplete);
  EXPECT_TRUE(w.E().Log().Contains("MenuManager: no page 1"));
  // These three calls work on references the scene does not set. There is no check after them: the
  // test passes if they return.
  MenuManager::instance->ExitPageClick();
  MenuManager::instance->Exitgame(false);
  MenuManager::instance->backcardesable();
}

// The ad manager hears of the menu's pages; its first-visit markers show which events arrived. It is
// kept from starting, so it only takes page events.
TEST(MenuManagerAds, TheMenuTheVehiclePageAndTheLevelPageReportTheirPageEvents) {
  MenuWorld w(R"({ "name": "Ads", "components": [ { "type": "AdManager", "enabled": false } ] })");
  MenuManager& m = w.Open();
  // The start reports the main page but not the vehicle page, whose marker must be absent until
  // menuplay is called. The level page follows the same pattern, so each marker is tied to its own
  // step.
  EXPECT_EQ(w.P().GetInt("MenuEvent"), 1);
  EXPECT_FALSE(w.P().HasKey("UpgradeEvent"));
  m.menuplay();
  EXPECT_EQ(w.P().GetInt("UpgradeEvent"), 1);
  EXPECT_FALSE(w.P().HasKey("LevelSelectionEvent"));
  m.Levelselction();
  EXPECT_EQ(w.P().GetInt("LevelSelectionEvent"), 1);

  // The markers outlive a launch, so they are deleted here; otherwise the values from the first
  // half would satisfy the checks after the second start.
  w.P().DeleteAll();
  MenuManager::fromLevelComplete = true;
  w.Open();
  EXPECT_EQ(w.P().GetInt("MenuEvent"), 1);
  EXPECT_EQ(w.P().GetInt("UpgradeEvent"), 1) << "the vehicle page opened from the level-complete page";
}

}  // namespace
}  // namespace kickramp
