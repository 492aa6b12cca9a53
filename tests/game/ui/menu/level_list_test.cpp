// The level list of "MenuPage": level numbers from button names, locks and taps by "UnlockedLevels",
// and the two ways the list scrolls to the player's progress.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ui/menu/level_button.h"
#include "game/ui/menu/level_selection.h"
#include "game/ui/menu/ls_content_position.h"
#include "game/flow/loading.h"
#include "tests/game/game_world.h"
#include "tests/game/ui/effects/effects_world.h"
#include "tests/game/ui/menu/menu_world.h"

namespace kickramp {
namespace {

// At most two characters after the bracket count: "Level (12)" and "Level (123)" both give 12, as
// the third digit is not read. A digit followed by the closing bracket is a one-digit level, while
// "7x" gives no number instead of 7. A name that ends at or before the bracket gives none either.
TEST(LevelButtonName, TheLevelNumberComesFromTheTwoCharactersAfterTheBracket) {
  struct Case {
    const char* name;
    std::optional<int> level;
  };
  const Case cases[] = {
      {"Level (1)", 1},    {"Level (7)", 7},         {"Level (12)", 12},       {"Level (99)", 99},
      {"Level (123)", 12}, {"Level ()", std::nullopt}, {"Level (", std::nullopt}, {"Level", std::nullopt},
      {"Level (x)", std::nullopt}, {"Level (7x", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelButton::LevelFromName(c.name), c.level) << c.name;
}

// Level buttons on the menu fixture, with three levels of which `unlocked` are open.
class LevelButtons : public ::testing::Test {
 protected:
  // Builds a root object with a level button, its label and its lock. The stored LevelNum is 42,
  // which none of the names give, so a button that still has 42 did not take its number from its
  // name.
  static std::string Button(const std::string& name) {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "LevelButton", "LevelNum": 42,
        "LevelText": "Label", "Lock": "Lock" } ],
      "children": [ { "name": "Label", "components": [ { "type": "Text" } ] }, { "name": "Lock" } ] })";
  }
  // The count is written before the scene opens, because the buttons set their locks when they
  // start. A later change of the store would not be covered by these checks.
  void Open(int unlocked) {
    w.P().SetInt("UnlockedLevels", unlocked);
    w.Open();
  }
  LevelButton& At(const std::string& name) { return *w.Obj("/" + name).GetComponent<LevelButton>(); }

  // The numbers jump from 2 to 12, so a level number taken from the button's place in the list
  // would show up as wrong. The buttons are extra root objects of the menu scene, which is why
  // their paths are just a slash and the name.
  test::MenuWorld w{Button("Level (1)") + ", " + Button("Level (2)") + ", " + Button("Level (12)") + ", " +
                    Button("Bonus")};
};

TEST_F(LevelButtons, LocksFollowTheCompletedLevelsAndLabelsShowTheNumber) {
  Open(2);
  struct Case {
    const char* name;
    int level;
    bool locked;
  };
  for (const Case& c : {Case{"Level (1)", 1, false}, Case{"Level (2)", 2, false}, Case{"Level (12)", 12, true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(At(c.name).LevelNum, c.level);
    EXPECT_EQ(w.Obj(std::string("/") + c.name + "/Label").GetComponent<kr::Text>()->text, std::to_string(c.level));
    // A level equal to the unlocked count is still open: with 2 unlocked, level 2 has no lock and
    // level 12 has one.
    EXPECT_EQ(w.Visible(std::string("/") + c.name + "/Lock"), c.locked);
  }
  // A name without a number keeps the scene's level.
  EXPECT_EQ(At("Bonus").LevelNum, 42);
  EXPECT_TRUE(w.E().Log().Contains("the name gives no level number"));
}

TEST_F(LevelButtons, ATapOnAnUnlockedLevelChoosesItAndOpensTheVehiclePage) {
  Open(2);
  // The locked level is tapped first, while "SelectedLevel" has not been stored yet. After a valid
  // tap the missing key could no longer prove that the locked tap wrote nothing.
  At("Level (12)").OnTap();
  w.Frames(1);
  EXPECT_FALSE(w.P().HasKey("SelectedLevel")) << "a locked level";
  EXPECT_TRUE(w.Visible("/Pages/MainMenu"));

  At("Level (2)").OnTap();
  w.Frames(1);
  EXPECT_EQ(w.P().GetInt("SelectedLevel"), 2);
  EXPECT_TRUE(w.Visible("/Pages/CarSelection"));
  EXPECT_FALSE(w.Visible("/Pages/MainMenu"));
}

TEST_F(LevelButtons, AFreshInstallOpensLevelOneOnly) {
  w.Open();  // the menu stores "UnlockedLevels" 1 before any level button starts
  EXPECT_FALSE(w.Visible("/Level (1)/Lock"));
  EXPECT_TRUE(w.Visible("/Level (2)/Lock"));
}

// Without a menu controller the vehicle is chosen first, on the carousel: a tap on an open level
// races it with the carousel's vehicle; a locked one still does nothing.
TEST(LevelButtonWithoutMenu, ATapRacesTheLevelWithTheCarouselsVehicle) {
  test::GameWorld w;
  w.Write("scenes/garage.json", R"j({ "objects": [
    { "name": "Carousel", "components": [ { "type": "CarSelection", "carPrices": [0, 3000],
        "AllDinos": ["Car1", "Car2"] } ],
      "children": [ { "name": "Car1" }, { "name": "Car2" } ] },
    { "name": "Level (2)", "components": [ { "type": "LevelButton" } ] },
    { "name": "Level (3)", "components": [ { "type": "LevelButton" } ] } ] })j");
  w.Write("scenes/loading.json", R"({ "objects": [ { "name": "Page" } ] })");
  w.Write("scenes/scenes.json", R"({ "scenes": [
    { "name": "Garage", "file": "scenes/garage.json" }, { "name": "Loading", "file": "scenes/loading.json" } ] })");
  // Level 2 is the last open level and level 3 the first locked one, so the two buttons stand on
  // either side of the limit.
  w.P().SetInt("UnlockedLevels", 2);
  // The carousel reads its vehicle from "Selectedcar"; the race must get the same number under the
  // other key, "SelectedVehicle", as checked at the end.
  w.P().SetInt("Selectedcar", 2);
  ASSERT_TRUE(w.E().LoadSceneNow("Garage"));
  w.Frames(1);
  auto tap = [&](const char* name) { w.E().Find(name)->GetComponent<LevelButton>()->OnTap(); };

  tap("Level (3)");
  w.Frames(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "Garage") << "a locked level";
  EXPECT_FALSE(w.P().HasKey("SelectedLevel"));

  tap("Level (2)");
  w.Frames(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "Loading");
  // The tap does not load the level itself. It leaves the target scene's name in this static field
  // and changes to the loading scene.
  EXPECT_EQ(Loading::LevelToLoad, "InGame");
  EXPECT_EQ(w.P().GetInt("SelectedLevel"), 2);
  EXPECT_EQ(w.P().GetInt("SelectedVehicle"), 2);
}

// Interface elements in a 1920 x 1080 canvas with a preference store.
class LevelListUi : public ::testing::Test {
 protected:
  LevelListUi() {
    // The engine takes ownership of the store, and the fixture keeps a plain pointer that is valid
    // as long as the engine. The service has to exist before a test adds components that read
    // their progress from it.
    prefs = fx.E().AddService(std::make_unique<kr::Prefs>(fx.ui.engine->GetPaths().data + "/prefs.sqlite", fx.E().Log()));
  }
  // A horizontal list: a 1160-unit viewport and content 2772 units wide whose left edge is its pivot.
  kr::ScrollRect* List(kr::Object*& content) {
    kr::Object* view = fx.Element("Viewport", {0, 0});
    view->GetComponent<kr::RectTransform>()->SetSizeDelta({1160, 420});
    // The viewport is 1160 wide around x 0, so its left edge is at -580. With its pivot on its own
    // left edge, the content at -580 starts flush with the viewport.
    content = fx.Element("Content", {-580, 0}, view);
    auto* rt = content->GetComponent<kr::RectTransform>();
    rt->SetPivot({0, 0.5f});
    // The content is 2772 - 1160 = 1612 units wider than the viewport; normalized positions 0 to 1
    // cover that distance.
    rt->SetSizeDelta({2772, 400});
    auto* s = view->AddComponent<kr::ScrollRect>();
    s->content = rt;
    s->vertical = false;
    // Without inertia the list does not glide on during the frames a test runs, so the position
    // read back is the one that was set.
    s->inertia = false;
    return s;
  }

  test::EffectsWorld fx;
  kr::Prefs* prefs = nullptr;
};

TEST_F(LevelListUi, TheContentMovesOneButtonLeftPerUnlockedLevel) {
  struct Case {
    int unlocked;
    float x;
  };
  // The three cases lie on one line, x = -177 - 403 * unlocked: 1 gives -580, 4 gives -177 - 1612
  // = -1789, and 0 gives -177. A count of 0 is thus used as it is and not raised to 1.
  for (const Case& c : {Case{1, -580}, Case{4, -1789}, Case{0, -177}}) {
    SCOPED_TRACE(c.unlocked);
    prefs->SetInt("UnlockedLevels", c.unlocked);
    kr::Object* content = fx.Element("Content", {12, 34});
    // The y and z values are neither zero nor equal, so a component that overwrote more than x
    // would be noticed.
    content->SetLocalPosition({12, 34, 5});
    content->AddComponent<LsContentPosition>();
    fx.Frames(1);
    // Forces a layout pass after the component has moved the content, because a position that the
    // layout did not know of would be lost here.
    content->GetComponent<kr::RectTransform>()->EnsureLayout();
    EXPECT_FLOAT_EQ(content->LocalPosition().x, c.x) << "kept by the layout";
    EXPECT_FLOAT_EQ(content->LocalPosition().y, 34);
    EXPECT_FLOAT_EQ(content->LocalPosition().z, 5);
    fx.E().Destroy(content);
  }
}

TEST_F(LevelListUi, TheScrollViewStartsAtTheUnlockedShareOfTwentyFiveLevels) {
  struct Case {
    std::optional<int> unlocked;
    float position;
  };
  // The position is unlocked / 25, held at 1 from above: 2 gives 0.08, 10 gives 0.4, and 40 would
  // give 1.6 but ends at 1. One level is the exception, as it stays at 0 and not at 0.04. A
  // missing key counts as one level.
  for (const Case& c : {Case{std::nullopt, 0}, Case{1, 0}, Case{2, 0.08f}, Case{10, 0.4f}, Case{25, 1}, Case{40, 1}}) {
    SCOPED_TRACE(c.unlocked.value_or(-1));
    // Removes what the round before has stored, so the case without a value really runs on an
    // absent key.
    prefs->DeleteAll();
    if (c.unlocked) prefs->SetInt("UnlockedLevels", *c.unlocked);
    kr::Object* content = nullptr;
    kr::ScrollRect* s = List(content);
    s->SetHorizontalNormalizedPosition(0);
    fx.Frames(1);
    kr::Object* holder = fx.E().CreateObject("List");
    // The component is added while its object is inactive, so its scroll rect is set before it
    // starts on activation. Added to an active object, it would start without a list to scroll.
    holder->SetActive(false);
    holder->AddComponent<LevelSelection>()->scrollRect = s;
    holder->SetActive(true);
    fx.Frames(1);
    EXPECT_NEAR(s->HorizontalNormalizedPosition(), c.position, 0.001f);
    // The fallback of -1 tells a missing key from a stored 1, so the first case proves that the
    // component itself wrote the value.
    EXPECT_EQ(prefs->GetInt("UnlockedLevels", -1), c.unlocked.value_or(1)) << "stored 1 when absent";
    // The content is a child of this viewport and goes with it, which leaves the next round a
    // single list.
    fx.E().Destroy(&s->GetObject());
    fx.E().Destroy(holder);
    fx.Frames(1);
  }
}

TEST_F(LevelListUi, ATapThroughThePointerChoosesTheLevel) {
  // Level 3 equals the unlocked count and is therefore open. This world has no menu controller and
  // no carousel, so the stored choice is the one result checked.
  prefs->SetInt("UnlockedLevels", 3);
  kr::Object* button = fx.Element("Level (3)", {0, 0});
  button->AddComponent<LevelButton>();
  fx.Frames(1);
  EXPECT_EQ(fx.Click(*button), "");
  EXPECT_EQ(prefs->GetInt("SelectedLevel"), 3);
}

}  // namespace
}  // namespace kickramp
