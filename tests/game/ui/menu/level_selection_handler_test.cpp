// The showroom's level page: locks by iUnlockLevels, the scroll to the player's progress, and the
// choice of a level into "F_Game_New" through "LoadingScene".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/state/static_variables.h"
#include "game/ui/menu/level_selection_handler.h"
#include "tests/game/audio/sound_world.h"
#include "tests/game/ui/effects/effects_world.h"

namespace kickramp {
namespace {

// A 1000 x 300 scroll view whose 2000 x 300 content holds `buttons` level buttons of 150 x 150,
// 200 units apart from x = -900, each with two children and its lock third.
class LevelPage : public ::testing::Test {
 protected:
  LevelPage() {
    prefs = fx.E().AddService(std::make_unique<kr::Prefs>(fx.ui.engine->GetPaths().data + "/prefs.sqlite", fx.E().Log()));
  }
  // Builds a page and returns it started. The unlocked count is stored first, and the holder stays
  // inactive until the scroll view, the content and the buttons are assigned, because the start
  // sets the locks and scrolls the list from them. A test that builds more than one page destroys
  // the old one first.
  LevelSelectionHandler& Build(int unlocked, int buttons = 10) {
    StaticVariables::iUnlockLevels(*prefs, unlocked);
    kr::Object* view = fx.Element("Scroll", {0, 0});
    view->GetComponent<kr::RectTransform>()->SetSizeDelta({1000, 300});
    kr::Object* content = fx.Element("Content", {0, 0}, view);
    content->GetComponent<kr::RectTransform>()->SetSizeDelta({2000, 300});
    auto* scroll = view->AddComponent<kr::ScrollRect>();
    scroll->content = content->GetComponent<kr::RectTransform>();
    scroll->vertical = false;
    scroll->inertia = false;
    // Unrestricted movement lets the content stay beyond its edges. A 2000-unit content in a
    // 1000-unit view has 500 units of play to each side, and expected positions such as 825 and
    // -975 lie outside that, so another mode could pull them back.
    scroll->movementType = kr::ScrollMovement::Unrestricted;
    kr::Object* holder = fx.E().CreateObject("LevelPage");
    holder->SetActive(false);
    auto* page = holder->AddComponent<LevelSelectionHandler>();
    page->_scrRect = scroll;
    page->_contentRect = content->GetComponent<kr::RectTransform>();
    for (int i = 0; i < buttons; ++i) {
      kr::Object* b = fx.Element("Level " + std::to_string(i + 1), {-900.0f + 200.0f * float(i), 0}, content);
      // Button i sits at -900 + 200 * i, so the first of ten is at -900 and the last at 900.
      b->GetComponent<kr::RectTransform>()->SetSizeDelta({150, 150});
      fx.E().CreateObject("Frame", b);
      fx.E().CreateObject("Number", b);
      // Created after the other two children, as the page takes a button's lock by its place among
      // the children and not by its name.
      fx.E().CreateObject("Lock", b);
      page->mg_Levels.push_back(b);
    }
    holder->SetActive(true);
    fx.Frames(1);
    return *page;
  }
  kr::Vec2 ContentPosition(LevelSelectionHandler& page) { return page._contentRect->AnchoredPosition(); }

  test::EffectsWorld fx;
  kr::Prefs* prefs = nullptr;
};

TEST_F(LevelPage, TheUnlockedLevelsLoseTheirLocks) {
  LevelSelectionHandler& page = Build(4);
  ASSERT_EQ(page.mg_LevelLock.size(), 10u);
  // The index is one less than the level: with 4 unlocked, indices 0 to 3 have lost their locks
  // and index 4, level 5, is the first that keeps it.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(page.mg_LevelLock[std::size_t(i)]->ActiveSelf(), i >= 4) << "level " << i + 1;
  EXPECT_EQ(page.unlockedLvls, 4);
}

TEST_F(LevelPage, FromThreeUnlockedLevelsTheListScrollsToLevelUnlockedMinusTwo) {
  struct Case {
    int unlocked;
    kr::Vec2 content;  // (P - T) - (75, 150), P the content at (0, 0), T the target button
  };
  // With 3 unlocked the target is level 1 at (-900, 0): x is 0 + 900 - 75 = 825 and y is 0 - 0 -
  // 150 = -150. With 5 it is level 3 at -500, giving 500 - 75 = 425. With 40 the target would be
  // level 38, so the tenth button is used: -900 - 75 = -975.
  const Case cases[] = {
      {1, {0, 0}},       {2, {0, 0}},      // not scrolled
      {3, {825, -150}},                     // level 1 (x -900)
      {5, {425, -150}},                     // level 3 (x -500)
      {40, {-975, -150}},                   // past the buttons: the last one (x 900)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    LevelSelectionHandler& page = Build(c.unlocked);
    EXPECT_NEAR(ContentPosition(page).x, c.content.x, 0.01f);
    EXPECT_NEAR(ContentPosition(page).y, c.content.y, 0.01f);
    // Both the view and the page go before the next round, since Build creates a new pair under
    // the same names.
    fx.E().Destroy(&page._scrRect->GetObject());
    fx.E().Destroy(&page.GetObject());
    fx.Frames(1);
  }
}

TEST_F(LevelPage, AButtonWithoutALockAndASingleButtonListAreTakenAsTheyAre) {
  // With 3 unlocked the target is the first button, which is also the last here. It stands at
  // -900, so the result is again 900 - 75 = 825.
  LevelSelectionHandler& page = Build(3, 1);
  EXPECT_NEAR(ContentPosition(page).x, 825, 0.01f) << "the only button gives both the target and the width";
  kr::Object* bare = fx.Element("Bare", {0, 0});
  page.mg_Levels = {bare};
  // Emptied so that the one entry found afterwards belongs to the bare button. Its lock is stored
  // as null and not left out, which keeps the indices of the lock list in step with those of the
  // button list.
  page.mg_LevelLock.clear();
  page.Check_LevelLock();
  ASSERT_EQ(page.mg_LevelLock.size(), 1u);
  EXPECT_EQ(page.mg_LevelLock[0].Get(), nullptr);
}

TEST(LevelPageChoice, OnlyAnUnlockedLevelIsPlayed) {
  test::SoundWorld w;
  // The sound player comes from a first scene and survives the change to the page's scene. Without
  // it there would be nothing to play the click that is counted below.
  w.Scene("Start", R"({ "template": "templates/audio/sounds_handler.json", "survives": true })");
  w.Scene("F_Upgrade", R"({ "name": "Page", "components": [ { "type": "LevelSelectionHandler" } ] })");
  w.Scene("LoadingScene", R"({ "name": "LoadingStandIn" })");
  w.Launch();
  ASSERT_TRUE(w.E().LoadSceneNow("Start"));
  ASSERT_TRUE(w.E().LoadSceneNow("F_Upgrade"));
  w.Frames(1);
  StaticVariables::iUnlockLevels(w.P(), 3);
  // The current level and the scene name both start with values that an accepted tap would change,
  // so the checks after the locked tap can show that neither was touched.
  StaticVariables::iCurrentLevel(w.P(), 1);
  StaticVariables::str_SceneToLoad = "MenuScene";
  LevelSelectionHandler& page = *LevelSelectionHandler::_instance;

  page.SelectLevel(4);
  w.Frames(1);
  EXPECT_EQ(StaticVariables::iCurrentLevel(w.P()), 1);
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "MenuScene");
  EXPECT_EQ(w.E().CurrentSceneName(), "F_Upgrade");
  EXPECT_TRUE(w.E().Log().Contains("---- This is Locked Level 4"));
  EXPECT_EQ(w.Silent().CountPlays("sounds/button.wav"), 1u) << "the click sounds for a locked level too";

  page.SelectLevel(3);
  // The level and the target scene are checked before a frame runs: the call writes them at once,
  // while the change to the loading scene comes with the next frame.
  EXPECT_EQ(StaticVariables::iCurrentLevel(w.P()), 3);
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "F_Game_New");
  w.Frames(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "LoadingScene");
  // The scene name is static and outlives this world, so it is put back for the tests that follow.
  StaticVariables::str_SceneToLoad = "MenuScene";
}

}  // namespace
}  // namespace kickramp
