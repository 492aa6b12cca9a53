/*
 * Sends button names, purchases and end-of-run calls to the page-flow handler and checks the
 * pages, the static game state, coins and unlocks that follow. Opening a page first sets the state
 * to None and the arriving page stores its own state later, so presses in between change nothing.
 * The fixture lets one frame bring up vehicle selection; many tests then write the static state
 * directly to start from another point of the flow. Delays are checked by stepping time to just
 * before and just after they end. The last tests build worlds of their own for the level-complete
 * page and the save-point countdown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/session/level_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/ui/effects/pop_up_animation_handler.h"
#include "game/ui/ingame/in_game_ui_handler.h"
#include "game/ui/ingame/level_complete.h"
#include "game/ui/ingame/save_point_pop_up.h"
#include "game/vehicle/in_game_car_handler.h"
#include "game/vehicle/vehicle_controller.h"
#include "tests/game/game_world.h"
#include "tests/game/ui/pages/shipped_page_set.h"

namespace kickramp {
namespace {

// The page-flow handler with its pages and the shipped page-state game scene's page set. The shop
// carries a pop-up entrance (so its state comes late, as in the scenes); the other pages have none
// and store their state at once.
class PageFlowTest : public ::testing::Test {
 protected:
  PageFlowTest() {
    // These statics are shared by all tests in the process, so each test starts from known values
    // for the state, the mode, the next scene and the levels-page flag.
    StaticVariables::mGameState = eGameState::None;
    StaticVariables::mMode = eMODE::Levels;
    StaticVariables::str_SceneToLoad = "MenuScene";
    StaticVariables::isShowLevelsPage = false;
    kr::Engine& e = w_.E();
    root_ = e.CreateObject("InGameUI");
    h_ = root_->AddComponent<InGameUIHandler>();
    auto page = [&](const char* name) {
      kr::Object* p = e.CreateObject(name, root_);
      p->SetActive(false);
      return p;
    };
    h_->obj_VS = page("VehicleSelection");
    h_->obj_CC = page("SelectionHeader");
    h_->obj_Shop = page("Shop");
    auto* popUp = h_->obj_Shop->AddComponent<PopUpAnimationHandler>();
    kr::Object* b = e.CreateObject("Back", h_->obj_Shop.Get());
    b->AddComponent<kr::Button>();
    popUp->obj_ScalingButtons.push_back(b);
    h_->obj_FreeCash = page("FreeCash");
    h_->obj_Pause = page("PausePage");
    h_->obj_LC = page("PageResults");
    h_->obj_LF = page("PageResultsFail");
    h_->obj_Rate = page("Rate");
    h_->obj_Share = page("Share");
    h_->obj_CoinShop = page("CoinShop");
    h_->obj_Free500 = page("Free500");
    h_->obj_bestScore = page("NewBest");
    h_->_2XButton = e.CreateObject("2X", h_->obj_LC.Get());
    h_->obj_InGame = e.CreateObject("Hud", root_);
    h_->txt_Rewards = e.CreateObject("Total", h_->obj_LC.Get())->AddComponent<kr::Text>();
    h_->txt_LevelsRewards = e.CreateObject("Level", h_->obj_LC.Get())->AddComponent<kr::Text>();
    h_->txt_AirTimeLC = e.CreateObject("AirTime", h_->obj_LC.Get())->AddComponent<kr::Text>();
    set_ = root_->AddComponent<PageSet>();
    // The lambda resolves the page names in the shipped data to objects under root_, so the pages
    // above must already exist under exactly these names when this runs.
    test::UseShippedPageSet(*set_, "templates/pagegame/ui.json",
                            [&](const std::string& n) { return root_->Find(n); });
    // After this frame the state is VehicleSelection, which is where the tests start unless they
    // overwrite it.
    w_.Frames(1);
  }
  // Puts the state and the mode back, so tests that run later in the same process don't inherit a
  // results state or free roam.
  ~PageFlowTest() override {
    StaticVariables::mGameState = eGameState::None;
    StaticVariables::mMode = eMODE::Levels;
  }

  kr::Engine& E() { return w_.E(); }
  eGameState State() const { return StaticVariables::mGameState; }
  int Coins() { return StaticVariables::iTotalCoins(w_.P()); }

  test::GameWorld w_;
  kr::Object* root_ = nullptr;
  InGameUIHandler* h_ = nullptr;
  PageSet* set_ = nullptr;
};

TEST_F(PageFlowTest, TheSceneOpensOnVehicleSelectionAndPressesDuringAPageChangeOnlyClick) {
  EXPECT_EQ(State(), eGameState::VehicleSelection);
  h_->OnButtonClick("CoinShop");
  EXPECT_EQ(State(), eGameState::None);
  // The shop is growing in: nothing answers, not even the shop's own button.
  for (const char* name : {"Back", "Play", "Pause", "CoinShop"}) h_->OnButtonClick(name);
  EXPECT_EQ(State(), eGameState::None);
  // Pause was among the ignored presses, so time must still be running.
  EXPECT_EQ(E().TimeScale(), 1);
  // An ignored press is still logged, which shows that the press reached the handler and was
  // turned away there.
  EXPECT_TRUE(E().Log().Contains("::Back"));
  w_.Seconds(0.1);
  EXPECT_TRUE(h_->obj_Shop->ActiveSelf());
  EXPECT_FALSE(h_->obj_VS->ActiveSelf());
  EXPECT_EQ(State(), eGameState::None) << "the entrance has not finished";
  // Together with the step above this is 0.6 s, enough for the entrance to finish and the shop to
  // store its state.
  w_.Seconds(0.5);
  EXPECT_EQ(State(), eGameState::Shop);
  h_->OnButtonClick("Back");
  w_.Seconds(0.3);
  EXPECT_EQ(State(), eGameState::VehicleSelection) << "the shop opened from vehicle selection returns there";
  EXPECT_TRUE(h_->obj_VS->ActiveSelf());
}

TEST_F(PageFlowTest, BackOnAShopOpenedFromElsewhereClosesItAndLeavesTheStateNone) {
  // The shop is put up by hand and not through its button, so the handler has no vehicle selection
  // to go back to.
  StaticVariables::mGameState = eGameState::Shop;
  h_->obj_Shop->SetActive(true);
  h_->OnButtonClick("Back");
  w_.Seconds(0.5);
  EXPECT_FALSE(h_->obj_Shop->ActiveSelf());
  EXPECT_FALSE(h_->obj_VS->ActiveSelf());
  EXPECT_EQ(State(), eGameState::None);
}

TEST_F(PageFlowTest, PauseStopsTimeOnlyWhenItsRoutineRunsAndResumeRestoresItAtOnce) {
  StaticVariables::mGameState = eGameState::GamePlay;
  h_->OnButtonClick("Pause");
  // ShowPausePage(0) still waits for its first resume.
  EXPECT_EQ(State(), eGameState::None);
  EXPECT_EQ(E().TimeScale(), 1);
  w_.Frames(1);
  EXPECT_EQ(State(), eGameState::Pause);
  EXPECT_EQ(E().TimeScale(), 0);
  EXPECT_TRUE(h_->obj_Pause->ActiveSelf());
  // No frame runs between this press and the checks, so Resume has to restore the state, the time
  // scale and the page within the call. Pause, in contrast, takes effect one frame after its
  // press.
  h_->OnButtonClick("Resume");
  EXPECT_EQ(State(), eGameState::GamePlay);
  EXPECT_EQ(E().TimeScale(), 1);
  EXPECT_FALSE(h_->obj_Pause->ActiveSelf());
}

// With 2000 coins, vehicle 3 at 2500 is refused and opens the shop without taking anything, while
// vehicle 2 at 1000 is bought and leaves 1000.
TEST_F(PageFlowTest, BuyingPaysFromTheCoinsOrOpensTheShopLikeItsButton) {
  StaticVariables::iTotalCoins(w_.P(), 2000);
  h_->OnBuyClick();  // no vehicle considered yet
  EXPECT_EQ(Coins(), 2000);
  EXPECT_EQ(State(), eGameState::VehicleSelection);

  h_->SetSelectedCarNo(3);  // 2500 coins
  h_->OnBuyClick();
  EXPECT_EQ(Coins(), 2000);
  EXPECT_EQ(State(), eGameState::None) << "too few coins: the coin shop opens";
  w_.Seconds(0.7);
  EXPECT_EQ(State(), eGameState::Shop);
  h_->OnButtonClick("Back");
  w_.Seconds(0.3);
  EXPECT_EQ(State(), eGameState::VehicleSelection) << "and its Back returns to vehicle selection";

  h_->SetSelectedCarNo(2);  // 1000 coins
  h_->OnBuyClick();
  EXPECT_EQ(Coins(), 1000);
  // Vehicle numbers count from one and the string from zero, so buying vehicle 2 sets the second
  // character.
  EXPECT_EQ(StaticVariables::strUnlockedVehicles(w_.P()).substr(0, 3), "110");
}

TEST_F(PageFlowTest, FreeCashReturnsToVehicleSelectionAndRatePagesLeaveASecondLater) {
  h_->OnButtonClick("FreeCash");
  w_.Seconds(0.1);
  EXPECT_EQ(State(), eGameState::FreeCash);
  EXPECT_TRUE(h_->obj_FreeCash->ActiveSelf());
  h_->OnButtonClick("Back");
  w_.Seconds(0.2);
  EXPECT_FALSE(h_->obj_FreeCash->ActiveSelf());
  EXPECT_EQ(State(), eGameState::VehicleSelection);

  // The fixture has no object for obj_Locked, so the shop page serves as one; leaving the car
  // trigger must hide it.
  h_->obj_Locked = h_->obj_Shop;
  h_->obj_Locked->SetActive(true);
  h_->OnTriggerCarExit();
  EXPECT_FALSE(h_->obj_Locked->ActiveSelf());

  StaticVariables::mGameState = eGameState::Rate;
  // A starting value that differs from the expected target makes the moment of change visible:
  // unchanged at 0.9 s, F_Menu at 1.1 s.
  StaticVariables::str_SceneToLoad = "Game";
  h_->OnButtonClick("RateLater");
  w_.Seconds(0.9);
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "Game");
  w_.Seconds(0.2);
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "F_Menu") << "LoadNextScene ran, in level mode";
}

// The rate and share pages open from the results pages only, with their own state once in.
TEST_F(PageFlowTest, RateAndSharePagesOpenFromTheResultsOnly) {
  struct Case {
    eGameState from;
    bool share;
    bool opens;
  };
  // The two refused rows start outside the results, one for each page; the two accepted rows start
  // from a win and from a failure.
  for (const Case& c : {Case{eGameState::VehicleSelection, false, false}, Case{eGameState::GamePlay, true, false},
                        Case{eGameState::LevelWin, false, true}, Case{eGameState::LevelFailed, true, true}}) {
    kr::Object* page = c.share ? h_->obj_Share.Get() : h_->obj_Rate.Get();
    page->SetActive(false);
    StaticVariables::mGameState = c.from;
    if (c.share) h_->StartSharePage(0);
    else h_->StartRatePage(0);
    w_.Frames(2);
    EXPECT_EQ(page->ActiveSelf(), c.opens) << static_cast<int>(c.from);
    // A refused request must leave the state as it was, not at None, or the page the player is on
    // would stop answering.
    const eGameState expected = !c.opens ? c.from : c.share ? eGameState::Share : eGameState::Rate;
    EXPECT_EQ(State(), expected) << static_cast<int>(c.from);
  }
}

// A scene without a level controller ends its run on the page flow's results: the bay held opens
// the win results, a fail zone the fail results, 1.5 s later; the first end of a run counts.
TEST_F(PageFlowTest, TheCourseEndOpensTheResultsOnceDuringPlay) {
  for (bool won : {true, false}) {
    kr::Object* shown = won ? h_->obj_LC.Get() : h_->obj_LF.Get();
    kr::Object* other = won ? h_->obj_LF.Get() : h_->obj_LC.Get();
    shown->SetActive(false);
    other->SetActive(false);
    // Each pass is a new run: going back to GamePlay lets the next end count again.
    StaticVariables::mGameState = eGameState::GamePlay;
    h_->OnCourseEnded(won);
    EXPECT_EQ(State(), eGameState::None);
    // The opposite outcome is sent, so if this call counted, the wrong page would show. The wait
    // runs from the first end: 1.4 s is too early and 1.6 s is past the 1.5 s delay.
    h_->OnCourseEnded(!won);  // a second end in the same run
    w_.Seconds(1.4);
    EXPECT_FALSE(shown->ActiveSelf()) << "the results wait 1.5 s";
    w_.Seconds(0.2);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(other->ActiveSelf()) << "only the first end counts";
    EXPECT_EQ(State(), won ? eGameState::LevelWin : eGameState::LevelFailed);
    // Lets the win payout and its count-up, about two seconds together, run out before the next
    // pass hides the page.
    w_.Seconds(2);
  }
  StaticVariables::mGameState = eGameState::VehicleSelection;
  h_->obj_LC->SetActive(false);
  h_->OnCourseEnded(true);
  w_.Seconds(2);
  EXPECT_FALSE(h_->obj_LC->ActiveSelf()) << "no end before play";
  EXPECT_EQ(State(), eGameState::VehicleSelection);
}

// Vehicle 4 is the fourth character, index 3. The first video is merely counted, and the second
// reaches the vehicle's count and unlocks it.
TEST_F(PageFlowTest, RewardedVideosOwnTheVehicleAtItsCount) {
  h_->SetSelectedCarNo(4);  // two videos
  h_->OnVideoSuccess();
  EXPECT_EQ(StaticVariables::strUnlockedVehicles(w_.P())[3], '0');
  h_->OnVideoSuccess();
  EXPECT_EQ(keys::VideoSeen.Get(w_.P(), 4), 2);
  EXPECT_EQ(StaticVariables::strUnlockedVehicles(w_.P())[3], '1');
}

TEST_F(PageFlowTest, LeavingTheSceneNamesTheMenuTargetsByMode) {
  StaticVariables::mMode = eMODE::FreeRoam;
  StaticVariables::str_SceneToLoad = "Game";
  h_->LoadNextScene();
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "Game") << "free roam keeps the stored target";
  EXPECT_FALSE(StaticVariables::isShowLevelsPage);
  StaticVariables::mMode = eMODE::Levels;
  h_->LoadNextScene();
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "F_Menu");
  EXPECT_TRUE(StaticVariables::isShowLevelsPage);

  // The flag is still true from the level-mode call above, so the last check shows that Retry
  // clears it.
  StaticVariables::mGameState = eGameState::LevelFailed;
  h_->OnButtonClick("Retry");
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "F_Upgrade") << "retry after a failure goes to the showroom";
  EXPECT_FALSE(StaticVariables::isShowLevelsPage);
}

// The field _damageVal holds the counted seconds. Three seconds in Pause add nothing, 2.5 s of
// play give 2 because the unfinished second does not count, and the results state freezes the
// value.
TEST_F(PageFlowTest, PlayTimeCountsWholeSecondsOfGamePlayOnly) {
  StaticVariables::mGameState = eGameState::Pause;
  w_.Seconds(3);
  EXPECT_EQ(h_->_damageVal, 0);
  StaticVariables::mGameState = eGameState::GamePlay;
  w_.Seconds(2.5);
  EXPECT_EQ(h_->_damageVal, 2);
  StaticVariables::mGameState = eGameState::LevelWin;
  w_.Seconds(2);
  EXPECT_EQ(h_->_damageVal, 2);
}

// The payout is worked from level 4, 2.345 s of air time and 37 counted seconds: 235 for air time,
// 1400 for the level and 555 for the seconds, 2190 in all. Coins are paid in one sum after half a
// second, while the shown total climbs over roughly the next 1.5 s, so the two are checked
// separately.
TEST_F(PageFlowTest, TheWinResultsCountUpPayOnceAndUnlockTheNextLevel) {
  kr::Prefs& p = w_.P();
  StaticVariables::iCurrentLevel(p, 4);
  StaticVariables::iUnlockLevels(p, 4);
  StaticVariables::iTotalCoins(p, 100);
  h_->UpdateAirTime(2.345f);
  h_->_damageVal = 37;
  StaticVariables::mGameState = eGameState::None;
  h_->StartLCPage(0);
  w_.Frames(2);
  EXPECT_TRUE(h_->obj_LC->ActiveSelf());
  EXPECT_FALSE(h_->obj_InGame->ActiveSelf());
  EXPECT_TRUE(h_->obj_CoinShop->ActiveSelf());
  EXPECT_EQ(State(), eGameState::LevelWin);
  // The results page pads the seconds to two digits, unlike the HUD readout, which would show
  // 2.345 sec.
  EXPECT_EQ(h_->txt_AirTimeLC->text, "02.345 sec");
  EXPECT_EQ(h_->txt_Rewards->text, "0");
  EXPECT_EQ(Coins(), 100) << "paid after the half-second beat";
  w_.Seconds(0.5);
  EXPECT_EQ(Coins(), 100 + 2190);
  w_.Seconds(0.75);
  const int halfway = std::stoi(h_->txt_Rewards->text);
  // Halfway would be 1095; the wide band allows for where the frames happen to fall while still
  // ruling out a jump straight to the end.
  EXPECT_GT(halfway, 800);
  EXPECT_LT(halfway, 1400);
  w_.Seconds(1);
  EXPECT_EQ(h_->txt_Rewards->text, "2190");
  EXPECT_EQ(h_->txt_LevelsRewards->text, "1400");
  EXPECT_EQ(Coins(), 100 + 2190) << "paid once";
  // Level 4 was the highest unlocked level, so winning it opens level 5.
  EXPECT_EQ(StaticVariables::iUnlockLevels(p), 5);

  // The doubled reward adds the same 2190 once more and is paid within the call: 100 + 2190 + 2190
  // = 4480 coins. The button goes away so it can't be pressed again.
  h_->on2XSuccess();
  EXPECT_FALSE(h_->_2XButton->ActiveSelf());
  EXPECT_EQ(Coins(), 100 + 2 * 2190);
  w_.Frames(2);
  const int from = std::stoi(h_->txt_Rewards->text);
  // The second count starts from the total already shown and climbs to 4380; it does not begin
  // again at zero.
  EXPECT_GE(from, 2190);
  EXPECT_LT(from, 2300);
  w_.Seconds(1.6);
  EXPECT_EQ(h_->txt_Rewards->text, "4380");
}

TEST_F(PageFlowTest, UnlockAndBestScoreRules) {
  kr::Prefs& p = w_.P();
  struct Case {
    eMODE mode;
    int current, unlocked, best;
    int wantUnlocked;
    bool wantBadge;
  };
  // Free roam, no air time, no play time: the total is 100.
  const Case cases[] = {
      {eMODE::Levels, 3, 4, 0, 4, false},       // not the highest unlocked level
      {eMODE::Levels, 15, 15, 0, 15, false},    // every level already open
      {eMODE::Levels, 14, 14, 0, 15, false},
      {eMODE::FreeRoam, 1, 1, 100, 1, false},   // an equal total is no new best
      {eMODE::FreeRoam, 1, 1, 99, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.current << " unlocked " << c.unlocked << " best " << c.best);
    StaticVariables::mMode = c.mode;
    StaticVariables::iCurrentLevel(p, c.current);
    StaticVariables::iUnlockLevels(p, c.unlocked);
    keys::NewBest.Set(p, c.best);
    // A badge shown by an earlier row would otherwise be taken for this row's result.
    h_->obj_bestScore->SetActive(false);
    h_->StartLCPage(0);
    // Just past the half-second beat, by which time the payout, the unlock and the best score are
    // settled.
    w_.Seconds(0.6);
    EXPECT_EQ(StaticVariables::iUnlockLevels(p), c.wantUnlocked);
    EXPECT_EQ(h_->obj_bestScore->ActiveSelf(), c.wantBadge);
    if (c.mode == eMODE::FreeRoam) {
      // A best of 99 is raised to 100 and an equal best of 100 stays, so both rows end at 100.
      EXPECT_EQ(keys::NewBest.Get(p), std::max(c.best, 100));
    }
  }
}

// Covers both ways into play: at once when the vehicle has no door position, and through the walk
// and the door sequence when it has one.
TEST_F(PageFlowTest, PlayWalksTheDriverToTheDoorAndPlayBeginsOnceTheDriverIsIn) {
  kr::Engine& e = E();
  kr::Object* holderObj = e.CreateObject("VehicleHolder");
  auto* holder = holderObj->AddComponent<InGameCarHandler>();
  kr::Object* car = e.CreateObject("Car", holderObj);
  auto* vc = car->AddComponent<VehicleController>();
  vc->_cameraVal = {{6, 2}, {7, 2}, {8, 3}, {11, 4}, {10, 3}, {12, 6}, {9, 3}};
  holder->mg_inGameCarArray.push_back(car);
  h_->_Player = e.CreateObject("Driver");
  h_->_Player->SetActive(false);
  // Lets the holder start with its vehicle in place before Play looks for the selected one.
  w_.Frames(1);

  // No door position: the page closes and play begins at once, without the driver.
  h_->obj_VS->SetActive(true);
  h_->obj_CoinShop->SetActive(true);
  h_->OnButtonClick("Play");
  EXPECT_EQ(State(), eGameState::None);
  w_.Seconds(0.6);
  EXPECT_FALSE(h_->obj_VS->ActiveSelf());
  EXPECT_FALSE(h_->obj_CoinShop->ActiveSelf());
  EXPECT_FALSE(h_->_Player->ActiveSelf());
  EXPECT_EQ(State(), eGameState::GamePlay);

  kr::Object* doorPos = e.CreateObject("DoorPos");
  doorPos->SetPosition({2, 0, 5});
  // Setting the door position is what switches the second press to the driver's route; the driver
  // then appears at that spot.
  vc->_carOpenPos = doorPos;
  vc->_carDOOR = e.CreateObject("Door", car);
  vc->_carDOOR->SetActive(false);
  // The first press ended in GamePlay, so the state goes back to vehicle selection, where Play is
  // pressed.
  StaticVariables::mGameState = eGameState::VehicleSelection;
  h_->OnButtonClick("Play");
  w_.Seconds(0.6);
  EXPECT_TRUE(h_->_Player->ActiveSelf());
  EXPECT_NEAR(h_->_Player->Position().x, 2, 1e-4);
  EXPECT_TRUE(vc->_carDOOR->ActiveSelf());
  // The door sequence starts 1 s after the press: it opens 1 s later, over 1 s, and shuts 3.5 s in.
  w_.Seconds(2.5);
  // This is 3.1 s after the press and 2.1 s into the door sequence. The opening ran from 1 s to 2
  // s, so the door stands fully open at 45 degrees.
  EXPECT_NEAR(vc->_carDOOR->LocalEulerAngles().y, 45, 0.5);
  w_.Seconds(2.5);
  // Now 5.6 s after the press and 4.6 s into the sequence: the shutting that began at 3.5 s is
  // over, but the driver's 5 s are not.
  EXPECT_NEAR(vc->_carDOOR->LocalEulerAngles().y, 0, 0.5);
  EXPECT_EQ(State(), eGameState::None) << "the driver is still getting in";
  EXPECT_TRUE(h_->_Player->ActiveSelf());
  // 5 s after the door sequence began (6 s after the press) the driver is in and play begins.
  w_.Seconds(0.5);
  EXPECT_EQ(State(), eGameState::GamePlay);
  EXPECT_FALSE(h_->_Player->ActiveSelf());
  // The door object is shown for the sequence alone and goes away together with the driver.
  EXPECT_FALSE(vc->_carDOOR->ActiveSelf());
  EXPECT_TRUE(h_->obj_InGame->ActiveSelf());
}

// The level session's level-complete page pays "TotalMoney" once, when it first shows.
TEST(LevelCompletePageTest, PaysTheLevelScoreAndBonusOnceAndShowsTheWinPopUpAboveTwentyLevels) {
  // The two counts sit on either side of the limit: 20 unlocked levels show no win pop-up, 21 do.
  for (int unlocked : {20, 21}) {
    test::GameWorld w;
    kr::Engine& e = w.E();
    keys::TotalMoney.Set(w.P(), 1000);
    keys::UnlockedLevels.Set(w.P(), unlocked);
    // The level score of 500 and a bonus of 150 make the 650 shown as the total, and 1000 + 650
    // gives the stored 1650.
    e.CreateObject("Level")->AddComponent<LevelManager>()->levelScore = 500;
    kr::Object* page = e.CreateObject("LevelComplete");
    auto* lc = page->AddComponent<LevelComplete>();
    lc->totalCash = e.CreateObject("Cash", page)->AddComponent<kr::Text>();
    lc->totalScore = e.CreateObject("Total", page)->AddComponent<kr::Text>();
    lc->gameWinPopUp = e.CreateObject("GameWin", page);
    w.Frames(2);
    // Hiding and showing the page again must not pay a second time, which would bring the money to
    // 2300.
    page->SetActive(false);
    w.Frames(1);
    page->SetActive(true);
    w.Frames(2);
    EXPECT_EQ(keys::TotalMoney.Get(w.P()), 1650) << "paid once";
    EXPECT_EQ(lc->totalCash->text, "1650");
    EXPECT_EQ(lc->totalScore->text, "650");
    EXPECT_EQ(lc->gameWinPopUp->ActiveSelf(), unlocked > 20) << unlocked;
  }
}

// The level score comes from the level manager; without one the page must start without failing
// and leave the stored 70 untouched.
TEST(LevelCompletePageTest, WithoutALevelManagerNothingIsPaid) {
  test::GameWorld w;
  keys::TotalMoney.Set(w.P(), 70);
  w.E().CreateObject("LevelComplete")->AddComponent<LevelComplete>();
  w.Frames(2);
  EXPECT_EQ(keys::TotalMoney.Get(w.P()), 70);
}

TEST(SavePointPopUpTest, TheCountdownFallsAFixedStepPerFrameAndAnEmptyOneEndsOnTheFirstFrame) {
  test::GameWorld w;
  kr::Object* page = w.E().CreateObject("ResumeOffer");
  auto* offer = page->AddComponent<SavePointPopUp>();
  offer->totalTime = 1;
  offer->saveTime = 0.5f;
  // Five frames take the time from 0.5 to 0.25, a step of 0.05 per frame, so the remaining 0.25 is
  // used up after five more and the page closes.
  w.Frames(5);
  EXPECT_NEAR(offer->saveTime, 0.25f, 1e-4);
  EXPECT_TRUE(page->ActiveSelf());
  w.Frames(5);
  EXPECT_FALSE(page->ActiveSelf());
  EXPECT_FALSE(offer->PopUpIsShowing());

  kr::Object* empty = w.E().CreateObject("EmptyOffer");
  auto* none = empty->AddComponent<SavePointPopUp>();
  // With nothing left to count, the offer closes on its first frame and does not wait for a step.
  none->saveTime = 0;
  w.Frames(1);
  EXPECT_FALSE(empty->ActiveSelf());
  // Shown again after running out, the page stays up through 30 frames, three times what the first
  // countdown took, because the finished offer no longer closes it.
  page->SetActive(true);
  w.Frames(30);
  EXPECT_TRUE(page->ActiveSelf()) << "an offer that ran out never counts again";
}

}  // namespace
}  // namespace kickramp
