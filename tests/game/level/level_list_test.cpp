// The level list: its parser's errors, the check against the scene list and the course files, and
// what is built from an entry: the game scene's course and look, and the menu's level buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/load_current_level.h"
#include "game/level/course_builder.h"
#include "game/level/level_list.h"
#include "game/level/level_list_buttons.h"
#include "game/level/level_list_check.h"
#include "game/session/level_manager.h"
#include "game/state/pref_keys.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// The fields of one valid entry without the surrounding braces, so a case can add a field or close
// the object itself.
constexpr const char* kEntry =
    R"("family": "session", "number": 1, "scene": "InGame1", "course": "levels/level1.json", "theme": "Meadow",
       "rain": false, "farClip": 1500, "finish": "parking", "levelScore": 500)";

TEST(LevelListTest, BadEntriesNameTheEntryAndTheField) {
  struct Case {
    // The error is a fragment to look for, not the whole message, which also carries the file
    // name.
    std::string text, error;
  };
  // Opened but not closed: the unknown-field case appends to it, and the duplicate case closes it
  // twice.
  const std::string one = std::string("{") + kEntry;
  // The replace calls overwrite an exact number of characters, such as 19 for the family field
  // with its value and 11 for the number field. A change to the spacing or values in kEntry has to
  // be matched here, or the search fails or the JSON breaks for the wrong reason.
  const Case cases[] = {
      {"[]", "levels.json: expected { \"levels\": [ ... ] }"},
      {R"({ "levels": [ )" + one + R"(, "colour": 1 } ] })", "level 0: unknown field \"colour\""},
      {R"({ "levels": [ { "family": "session" } ] })", "level 0: missing field \"number\""},
      {R"({ "levels": [ )" + one + R"(} , )" + std::string("{") +
           std::string(kEntry).replace(std::string(kEntry).find("\"family\": \"session\""), 19, "\"family\": \"pages\"") +
           "} ] }",
       "level 1: family: expected \"session\", \"page\" or \"freeroam\", got \"pages\""},
      {R"({ "levels": [ )" + one + "}, " + one + "} ] }", "level 1 (session 1): number: session level 1 appears twice"},
      {R"({ "levels": [ )" + std::string("{") +
           std::string(kEntry).replace(std::string(kEntry).find("\"number\": 1"), 11, "\"number\": 2") + "} ] }",
       "the session levels must be numbered 1, 2, 3 ... without a gap"},
      {R"({ "levels": [ )" + std::string("{") +
           std::string(kEntry).replace(std::string(kEntry).find("Meadow"), 6, "Moon") + "} ] }",
       "level 0 (session 1): theme: expected one of Meadow, "},
      {R"({ "levels": [ )" + std::string("{") +
           std::string(kEntry).replace(std::string(kEntry).find("\"parking\""), 9, "\"Bay\"") + "} ] }",
       "level 0 (session 1): finish: expected \"parking\""},
      {R"({ "levels": [ )" + std::string("{") +
           std::string(kEntry).replace(std::string(kEntry).find("1500"), 4, "50") + "} ] }",
       "level 0 (session 1): farClip: expected a number of metres from 200 to 10000, got 50"},
  };
  for (const Case& c : cases) {
    // A new list and error for each case, so nothing carries over from the one before.
    LevelList list;
    std::string error;
    EXPECT_FALSE(ParseLevelList(c.text, "levels/levels.json", list, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
  }
}

// Loads the real list before each test. A failed load stops the test in SetUp, so the bodies can
// rely on a filled list.
class ShippedLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadLevelList(w.E(), list, error)) << error;
  }
  test::GameWorld w{true};
  LevelList list;
};

TEST_F(ShippedLevels, TheShippedListHoldsAndAFaultInAnEntryIsNamed) {
  EXPECT_EQ(CheckLevelList(w.E(), list), std::vector<std::string>{});
  EXPECT_EQ(list.Family(LevelFamily::Session).size(), 20u);
  EXPECT_EQ(list.Family(LevelFamily::Page).size(), 15u);

  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing; each one damages a
    // single field of the entry it is given.
    void (*spoil)(LevelEntry&);
    std::string error;
  };
  const Case cases[] = {
      {[](LevelEntry& l) { l.scene = "InGame9"; }, "level 2 (session 3): scene: a level-session level plays in \"InGame3\""},
      {[](LevelEntry& l) { l.scene = "InGame99"; }, "level 2 (session 3): scene: \"InGame99\" is not in the scene list"},
      {[](LevelEntry& l) { l.rain = false; }, "level 2 (session 3): rain:"},
      {[](LevelEntry& l) { l.levelScore = 1; }, "level 2 (session 3): levelScore: 1 but levels/level3.json pays 1000"},
      {[](LevelEntry& l) { l.finish = FinishType::Toilet; }, "level 2 (session 3): finish: \"Toilet\" but"},
      {[](LevelEntry& l) { l.course = "levels/page4.json"; }, "level 2 (session 3): course: levels/page4.json says level 4"},
      {[](LevelEntry& l) { l.course = "levels/nothing.json"; }, "level 2 (session 3): course: levels/nothing.json: cannot open"},
  };
  for (const Case& c : cases) {
    // Works on a copy, so the faults do not pile up. Index 2 is session level 3, which is why the
    // messages begin with "level 2 (session 3)": the index counts from 0 and the level from 1.
    LevelList spoilt = list;
    c.spoil(spoilt.levels[2]);
    // One damaged field can break several checks, so the messages are joined and the expected one
    // may stand anywhere among them.
    std::string all;
    for (const auto& e : CheckLevelList(w.E(), spoilt)) all += e + "\n";
    EXPECT_NE(all.find(c.error), std::string::npos) << "got: " << all << "wanted: " << c.error;
  }
}

TEST_F(ShippedLevels, ALevelSceneBuildsItsEntrysCourseAndLook) {
  // "InGame7" plays level 7 whatever is stored; "InGame" plays the stored level.
  keys::SelectedLevel.Set(w.P(), 2);
  struct Case {
    const char* scene;
    int level;
  };
  // With level 2 stored, "InGame7" and "InGame20" must still build 7 and 20, while "InGame" falls
  // back to the stored 2. A builder that read the preference first would fail on the first case.
  for (const Case& c : {Case{"InGame7", 7}, Case{"InGame20", 20}, Case{"InGame", 2}}) {
    ASSERT_TRUE(w.E().LoadSceneNow(c.scene)) << c.scene;
    const LevelEntry& entry = *list.Find(LevelFamily::Session, c.level);
    auto* builder = w.E().FindFirst<CourseBuilder>(true);
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(builder->BuiltLevel(), nullptr) << c.scene;
    EXPECT_EQ(builder->BuiltLevel()->number, c.level) << c.scene;
    EXPECT_EQ(builder->Built().file, entry.course);
    // The score and the look live on other objects than the builder, so they are checked where the
    // game reads them.
    EXPECT_EQ(w.E().FindFirst<LevelManager>(true)->levelScore, entry.levelScore);
    const LevelTheme& theme = *FindLevelTheme(entry.theme);
    EXPECT_EQ(w.E().FindFirst<kr::RenderSettings>(true)->skyTopColor, theme.skyTop) << c.scene;
    // The far clip applies to all cameras of the scene, inactive ones included, not just to the
    // main one.
    for (kr::Camera* cam : w.E().FindAll<kr::Camera>(true)) EXPECT_EQ(cam->FarClipPlane(), entry.farClip);
  }
}

TEST_F(ShippedLevels, TheMenuRowHasAButtonPerLevel) {
  kr::Object* row = w.E().CreateObject("Content");
  // The row is inactive while the component is added and its template path set, so the buttons are
  // built on activation, when the path is known. The count is then right without running a frame.
  row->SetActive(false);
  row->AddComponent<kr::RectTransform>()->SetSizeDelta({1000, 400});
  row->AddComponent<LevelListButtons>()->buttonTemplate.path = "templates/menu/level_button.json";
  row->SetActive(true);
  ASSERT_EQ(row->ChildCount(), 20u);
  for (const LevelEntry* l : list.Family(LevelFamily::Session)) {
    const std::string n = std::to_string(l->number);
    kr::Object* b = row->Find("Level (" + n + ")");
    ASSERT_NE(b, nullptr) << n;
    EXPECT_EQ(b->GetComponent<LoadCurrentLevel>()->levelNum, l->number);
    EXPECT_EQ(b->Find("Number")->GetComponent<kr::Text>()->text, n);
    // Buttons stand 403 apart from 580 on: level 1 at 580, level 2 at 983, level 20 at 8237.
    EXPECT_EQ(b->GetComponent<kr::RectTransform>()->AnchoredPosition().x, 580 + 403.0f * (l->number - 1));
  }
  // The row must reach at least 8640, one full step past the last button at 8237, so that the last
  // level can be scrolled into view.
  EXPECT_GE(row->GetComponent<kr::RectTransform>()->SizeDelta().x, 580 + 403.0f * 20);
}

}  // namespace
}  // namespace kickramp
