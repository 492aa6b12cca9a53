/*
 * Checks how the name of a zone object is turned into a rule, and what that rule does to the
 * engine and the camera. MatchZone finds the rule by name, RetuneEngine changes an EngineTuning in
 * place for the rule's zone, and ZoneCameraTarget adds the rule's offsets to a camera preset.
 * Successive RetuneEngine calls are linked by a flag passed by reference: zones that speed the
 * engine up set it, and JumpEntryCamera undoes the boost only if it is set, then clears it. The
 * order of zones therefore matters, which is why sequences are tested besides single zones.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/vehicle/zone_rules.h"

namespace kickramp {
namespace {

TEST(ZoneRulesTest, ZonesAreRecognisedBySubstringAndTheFirstRuleWins) {
  struct Case {
    const char* name;
    Zone expected;
  };
  // The names carry prefixes and suffixes such as "Piece12/" and " (1)", since a zone text may
  // stand anywhere in the name.
  const Case cases[] = {
      {"RampEntryCamera", Zone::RampEntryCamera},
      {"Piece12/RampExitCamera (1)", Zone::RampExitCamera},
      {"CircelEntry", Zone::CircelEntry},
      {"CircelExit_3", Zone::CircelExit},
      {"JumpEntryCamera", Zone::JumpEntryCamera},
      {"JumpExitCamera", Zone::JumpExitCamera},
      {"MyCharTrigger", Zone::MyChar},
      {"LevelFailZone", Zone::LevelFail},
      {"CameraGoAway_Speed_Max_300", Zone::SpeedMax300},
      {"CameraGoAway_Speed_Max_400", Zone::SpeedMax400},
      {"CameraGoAway_Speed_Max_350", Zone::SpeedMax350},
      {"ShowVerticalRamp", Zone::ShowVerticalRamp},
      {"Boosters_on", Zone::BoostersOn},
      {"HeliTrigger", Zone::HeliTrigger},
      // Two zone texts in one name: the rule earlier in the table wins, whatever the text order.
      {"JumpEntryCamera+RampExitCamera", Zone::RampExitCamera},
      {"HeliTrigger_LevelFail", Zone::LevelFail},
  };
  for (const Case& c : cases) {
    const ZoneRule* r = MatchZone(c.name);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->zone, c.expected) << c.name;
  }
  // These are near misses: the match heeds upper and lower case, and "Max_30" lacks the last digit
  // of "Max_300".
  for (const char* notAZone : {"", "Road", "rampentrycamera", "CameraGoAway_Speed_Max_30", "Boosters_off"})
    EXPECT_EQ(MatchZone(notAZone), nullptr) << notAZone;
}

TEST(ZoneRulesTest, EachZoneRetunesTheEngineFromTheValuesInForce) {
  // The order is topSpeed, minRpm, maxRpm, engineTorque, brakeTorque, and the expected rows below
  // follow it.
  const EngineTuning base{180, 1000, 6000, 3000, 5000};
  struct Case {
    Zone zone;
    bool speedChangedBefore;
    EngineTuning expected;
    bool speedChangedAfter;
  };
  // Ramp and loop zones set topSpeed outright but scale rpm and torque: a ramp exit doubles 1000,
  // 6000 and 3000, and a loop exit halves them. The speed sections replace all five values. Only
  // they change brakeTorque.
  const Case cases[] = {
      {Zone::RampEntryCamera, false, {250, 1000, 6000, 3000, 5000}, false},
      {Zone::RampExitCamera, false, {300, 2000, 12000, 6000, 5000}, true},
      {Zone::CircelEntry, false, {500, 2000, 12000, 6000, 5000}, true},
      {Zone::CircelExit, false, {300, 500, 3000, 1500, 5000}, true},
      {Zone::JumpEntryCamera, true, {200, 1000 / 1.5f, 6000 / 1.5f, 1500, 5000}, false},
      {Zone::JumpEntryCamera, false, base, false},  // nothing sped the engine up: nothing to undo
      {Zone::SpeedMax300, false, {300, 2000, 10000, 6000, 8000}, true},
      {Zone::SpeedMax400, false, {400, 2000, 10000, 6000, 8000}, true},
      {Zone::SpeedMax350, false, {350, 2000, 10000, 6000, 8000}, true},
      {Zone::ShowVerticalRamp, false, {200, 1000, 6000, 3000, 5000}, true},
      {Zone::JumpExitCamera, true, base, true},
      {Zone::BoostersOn, false, base, false},
      {Zone::HeliTrigger, false, base, false},
  };
  for (const Case& c : cases) {
    // Every case starts from a new copy of base, because RetuneEngine writes to its argument.
    EngineTuning t = base;
    bool changed = c.speedChangedBefore;
    RetuneEngine(c.zone, t, changed);
    EXPECT_FLOAT_EQ(t.topSpeed, c.expected.topSpeed) << static_cast<int>(c.zone);
    EXPECT_FLOAT_EQ(t.minRpm, c.expected.minRpm) << static_cast<int>(c.zone);
    EXPECT_FLOAT_EQ(t.maxRpm, c.expected.maxRpm) << static_cast<int>(c.zone);
    EXPECT_FLOAT_EQ(t.engineTorque, c.expected.engineTorque) << static_cast<int>(c.zone);
    EXPECT_FLOAT_EQ(t.brakeTorque, c.expected.brakeTorque) << static_cast<int>(c.zone);
    EXPECT_EQ(changed, c.speedChangedAfter) << static_cast<int>(c.zone);
  }
}

// The jump divides rpm by 1.5 but torque by 2, so it does not fully undo the ramp's doubling.
// Minimum rpm goes 1200, 2400, 1600, which is 4/3 of the start, while torque goes 2500, 5000,
// 2500.
TEST(ZoneRulesTest, RampExitThenJumpEntryNetsFourThirdsRpmAndTheSameTorque) {
  const EngineTuning base{180, 1200, 7200, 2500, 5000};
  EngineTuning t = base;
  bool changed = false;
  // The ramp exit must come first: it sets `changed`, without which the jump entry would do
  // nothing.
  RetuneEngine(Zone::RampExitCamera, t, changed);
  RetuneEngine(Zone::JumpEntryCamera, t, changed);
  EXPECT_FLOAT_EQ(t.minRpm, base.minRpm * 4 / 3);
  EXPECT_FLOAT_EQ(t.maxRpm, base.maxRpm * 4 / 3);
  EXPECT_FLOAT_EQ(t.engineTorque, base.engineTorque);
  EXPECT_FLOAT_EQ(t.topSpeed, 200);
  EXPECT_FALSE(changed);
  // The flag was spent: a second jump leaves the engine as it is.
  const EngineTuning afterFirstJump = t;
  // `changed` is false by now, so rpm and torque are not divided a second time.
  RetuneEngine(Zone::JumpEntryCamera, t, changed);
  EXPECT_EQ(t, afterFirstJump);
}

TEST(ZoneRulesTest, SpeedSectionsSetAbsoluteValuesWhateverCameBefore) {
  EngineTuning t{180, 1000, 6000, 3000, 5000};
  bool changed = false;
  // Two doublings in a row would leave a minimum rpm of 4000. The 2000 expected after the speed
  // section shows that nothing is carried over.
  RetuneEngine(Zone::CircelEntry, t, changed);
  RetuneEngine(Zone::RampExitCamera, t, changed);
  RetuneEngine(Zone::SpeedMax350, t, changed);
  // The extra parentheses keep the macro from taking the commas inside the braces as argument
  // separators.
  EXPECT_EQ(t, (EngineTuning{350, 2000, 10000, 6000, 8000}));
  // A loop after a speed section multiplies the section's values.
  RetuneEngine(Zone::CircelExit, t, changed);
  // The loop exit halves 2000, 10000 and 6000, sets topSpeed to 300 and leaves the section's
  // brakeTorque of 8000 alone.
  EXPECT_EQ(t, (EngineTuning{300, 1000, 5000, 3000, 8000}));
}

TEST(ZoneRulesTest, CameraTargetsAddEachZoneOffsetToItsPreset) {
  struct Case {
    const char* zone;
    int preset;
    float distance, height;
  };
  const CameraValues preset{6, 2.5f};
  // Every case uses the same preset of 6 and 2.5, so the offset can be read off directly:
  // JumpEntryCamera gives 16 and 7.5, which is 10 farther and 5 higher. The second column is the
  // index of the preset the zone asks for, not an input to the sum.
  const Case cases[] = {
      {"RampEntryCamera", 0, 7, 4.5f},        {"RampExitCamera", 1, 6, 2.5f},
      {"CircelEntry", 1, 6, 2.5f},            {"CircelExit", 1, 6, 2.5f},
      {"JumpEntryCamera", 2, 16, 7.5f},       {"JumpExitCamera", 2, 6, 2.5f},
      {"CameraGoAway_Speed_Max_300", 3, 6, 2.5f}, {"CameraGoAway_Speed_Max_400", 4, 8, 2.5f},
      {"CameraGoAway_Speed_Max_350", 6, 6, 2.5f}, {"ShowVerticalRamp", 5, 6, 2.5f},
  };
  for (const Case& c : cases) {
    const ZoneRule* r = MatchZone(c.zone);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->cameraPreset, c.preset) << c.zone;
    CameraValues v = ZoneCameraTarget(*r, preset);
    EXPECT_FLOAT_EQ(v.fDistance(), c.distance) << c.zone;
    EXPECT_FLOAT_EQ(v.fHeight(), c.height) << c.zone;
  }
  // A preset of -1 marks a zone that has no camera preset.
  for (const char* noCamera : {"MyChar", "LevelFail", "Boosters_on", "HeliTrigger"})
    EXPECT_EQ(MatchZone(noCamera)->cameraPreset, -1) << noCamera;
}

}  // namespace
}  // namespace kickramp
