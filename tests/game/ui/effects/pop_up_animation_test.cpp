/*
 * Checks the entrance and exit routines of a pop-up page against the clock: the background fades
 * in, the buttons grow in turn, and the game state is stored at the end. The routines run on a
 * controller that sits on its own object, so the page can be hidden or destroyed without stopping
 * the caller. The game state is a static that outlasts a test, so it is put back to None before
 * and after each one. Most checks sit just before and just after the moment at which something is
 * due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/state/static_variables.h"
#include "game/ui/effects/pop_up_animation_handler.h"
#include "tests/game/ui/effects/effects_world.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// Stands for the page controller that starts the animations (InGameUIHandler, UIHandler): the
// routines run on it.
class PageController : public kr::Component {};

// A pop-up page with a background group and `buttons` buttons in a row, hidden, and its controller.
class PopUpTest : public ::testing::Test {
 protected:
  PopUpTest() {
    StaticVariables::mGameState = eGameState::None;
    controller_ = w.E().CreateObject("Controller")->AddComponent<PageController>();
    page_ = w.Element("PausePage");
    popUp_ = page_->AddComponent<PopUpAnimationHandler>();
    bg_ = w.Element("Backdrop", {0, 0}, page_)->AddComponent<kr::CanvasGroup>();
    popUp_->canvas_BG = bg_;
    for (int i = 0; i < 3; ++i) {
      // The buttons are 200 wide and 300 apart, so they do not overlap and a click at one centre
      // cannot land on its neighbour.
      kr::Object* b = w.Element("Button" + std::to_string(i), {-300.0f + 300.0f * float(i), -200}, page_);
      b->AddComponent<kr::Button>();
      popUp_->obj_ScalingButtons.push_back(b);
      buttons_.push_back(b);
    }
  }
  ~PopUpTest() override { StaticVariables::mGameState = eGameState::None; }

  // What a page routine does: the state goes to None while the page changes, the page shows, and
  // its entrance stores the page's state.
  void Open(eGameState state, float delay) {
    StaticVariables::mGameState = eGameState::None;
    page_->SetActive(true);
    controller_->StartRoutine(popUp_->EntryAnimation(state, delay));
  }
  float Width(int i) const { return buttons_[std::size_t(i)]->LocalScale().x; }

  test::EffectsWorld w;
  PageController* controller_ = nullptr;
  kr::Object* page_ = nullptr;
  PopUpAnimationHandler* popUp_ = nullptr;
  kr::CanvasGroup* bg_ = nullptr;
  std::vector<kr::Object*> buttons_;
};

TEST_F(PopUpTest, TheEntranceFadesTheBackgroundGrowsTheButtonsInTurnAndThenStoresTheState) {
  Open(eGameState::Pause, 0.5f);
  // No frame has run yet. The routine does its work up to the first wait inside StartRoutine, so
  // the page does not flash up fully drawn before its entrance.
  EXPECT_FLOAT_EQ(bg_->alpha, 0);
  for (kr::Object* b : buttons_) EXPECT_EQ(b->LocalScale(), kr::Vec3(0, 1, 0));

  w.Seconds(0.45);
  EXPECT_FLOAT_EQ(bg_->alpha, 0) << "waits its delay";
  w.Seconds(0.15);  // 0.6 s: fading
  EXPECT_GT(bg_->alpha, 0.1f);
  EXPECT_LT(bg_->alpha, 1);
  w.Seconds(0.15);  // 0.75 s: the first button has just begun
  EXPECT_FLOAT_EQ(bg_->alpha, 1);
  EXPECT_GT(Width(0), 0);
  EXPECT_FLOAT_EQ(Width(1), 0);
  w.Seconds(0.15);  // 0.9 s
  // The buttons start 0.15 s apart, so at 0.9 s the first is ahead of the second and the third has
  // not begun.
  EXPECT_GT(Width(0), Width(1));
  EXPECT_GT(Width(1), 0);
  EXPECT_FLOAT_EQ(Width(2), 0);

  // Stored 0.5 + 0.3 + 3 x 0.15 = 1.25 s after the call, and not before: presses until then find
  // the state None and do nothing.
  w.Seconds(0.33);  // 1.23 s
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  w.Seconds(0.04);  // 1.27 s
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Pause);
  EXPECT_LT(Width(2), 1) << "the last button is still growing";
  EXPECT_EQ(w.Click(*buttons_[2]), "") << "and can be pressed already";
  w.Seconds(0.25);
  // The scale the buttons grow to has z 0, so a finished button is at (1, 1, 0) and comparing it
  // with Vec3::One() would fail.
  for (kr::Object* b : buttons_) EXPECT_EQ(b->LocalScale(), kr::Vec3(1, 1, 0));
}

TEST_F(PopUpTest, TheButtonsCannotBePressedUntilTheyGrowIn) {
  Open(eGameState::Pause, 0);
  // A width of zero leaves nothing to hit, so a press is refused even though the page is active.
  EXPECT_EQ(w.Click(*buttons_[0]), "scaled to zero");
  w.Seconds(0.9);
  EXPECT_EQ(w.Click(*buttons_[0]), "");
}

TEST_F(PopUpTest, APageWithoutButtonsOrBackgroundStoresItsStateAfterTheDelayAndThreeTenths) {
  popUp_->canvas_BG = nullptr;
  popUp_->obj_ScalingButtons.clear();
  Open(eGameState::LevelWin, 0.2f);
  // The state is due at 0.2 + 0.3 = 0.5 s, since no buttons add their 0.15 s each. The checks fall
  // at about 0.47 s and 0.52 s.
  w.Seconds(0.47);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  w.Seconds(0.05);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::LevelWin);
  EXPECT_FLOAT_EQ(bg_->alpha, 1) << "a background that is not set is not touched";
}

TEST_F(PopUpTest, AnEntranceForStateNonePlaysButLeavesTheStateAlone) {
  page_->SetActive(true);
  // Open is not used here because it sets the state to None, which would hide whether the entrance
  // had overwritten it.
  StaticVariables::mGameState = eGameState::Menu;
  controller_->StartRoutine(popUp_->EntryAnimation(eGameState::None, 0));
  w.Seconds(1.5);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Menu);
  for (kr::Object* b : buttons_) EXPECT_EQ(b->LocalScale(), kr::Vec3(1, 1, 0));
}

TEST_F(PopUpTest, TheEntranceStallsWhileTheGameIsPaused) {
  Open(eGameState::GamePlay, 0);
  // Three buttons and no delay make the entrance 0.3 + 3 x 0.15 = 0.75 s long. It is stopped at
  // 0.4 s, and the 0.4 s after the pause carry it past its end. The 3 s between are frames in
  // which game time stands still.
  w.Seconds(0.4);
  w.E().SetTimeScale(0);
  w.Seconds(3);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  w.E().SetTimeScale(1);
  w.Seconds(0.4);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::GamePlay);
}

TEST_F(PopUpTest, TheEntranceRunsOnTheCallerSoAHiddenPageStillEndsItButADeadPageDoesNot) {
  Open(eGameState::Settings, 0);
  w.Seconds(0.2);
  page_->SetActive(false);
  w.Seconds(0.7);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Settings);

  // Open resets the state to None, so finding None at the end shows that Shop was never stored.
  Open(eGameState::Shop, 0);
  w.Seconds(0.2);
  w.E().Destroy(page_);
  w.Seconds(1);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  EXPECT_EQ(w.tweens->Count(), 0u);
}

TEST_F(PopUpTest, OfTwoEntrancesTheOneThatEndsLastWins) {
  // This entrance starts first but ends at 1 + 0.75 = 1.75 s, while the next one ends at 0.75 s.
  // The checks at 0.8 s and 1.8 s see each of them store its state.
  Open(eGameState::Menu, 1);
  controller_->StartRoutine(popUp_->EntryAnimation(eGameState::Pause, 0));
  w.Seconds(0.8);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Pause);
  w.Seconds(1);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Menu);
}

TEST_F(PopUpTest, TheExitHidesThePageAfterItsDelayAndLeavesTheState) {
  page_->SetActive(true);
  StaticVariables::mGameState = eGameState::Pause;
  controller_->StartRoutine(popUp_->ExitAnimation(0.5f));
  w.Seconds(0.4);
  EXPECT_TRUE(page_->ActiveSelf());
  w.Seconds(0.2);
  EXPECT_FALSE(page_->ActiveSelf());
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Pause);
}

// The shipped template wires its background and buttons by path.
TEST(PopUpTemplate, ThePopUpPageTemplatePlaysItsEntrance) {
  StaticVariables::mGameState = eGameState::None;
  test::GameWorld world(true);
  kr::Object* page = world.E().Instantiate("templates/effects/pop_up_page.json");
  ASSERT_NE(page, nullptr);
  auto* popUp = page->GetComponent<PopUpAnimationHandler>();
  ASSERT_NE(popUp, nullptr);
  ASSERT_NE(popUp->canvas_BG.Get(), nullptr);
  ASSERT_EQ(popUp->obj_ScalingButtons.size(), 2u);
  EXPECT_FALSE(page->ActiveSelf()) << "shown by its controller";
  page->SetActive(true);
  auto* caller = world.E().CreateObject("Controller")->AddComponent<PageController>();
  caller->StartRoutine(popUp->EntryAnimation(eGameState::Rate, 0));
  EXPECT_FLOAT_EQ(popUp->canvas_BG->alpha, 0);
  // Two buttons and no delay put the end at 0.3 + 2 x 0.15 = 0.6 s.
  world.Seconds(0.65);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Rate);
  EXPECT_FLOAT_EQ(popUp->canvas_BG->alpha, 1);
  StaticVariables::mGameState = eGameState::None;
}

}  // namespace
}  // namespace kickramp
