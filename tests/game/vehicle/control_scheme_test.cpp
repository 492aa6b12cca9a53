/*
 * Checks how a choice of steering scheme becomes a SchemeChange: what to store, which state to
 * publish, whether the accelerometer or the wheel steers, and where the marker goes. The tests
 * call the functions directly, with no engine or world, and compare the values they return. Stored
 * numbers are 0 for tilt, 1 for the wheel and 2 for the buttons; an optional field left empty
 * means that part stays as it is.
 */
#include <gtest/gtest.h>

#include "game/vehicle/control_scheme.h"

namespace kickramp {
namespace {

TEST(ControlSchemeTest, TheThreeChoiceButtonsStorePublishSwitchAndMoveTheMarker) {
  struct Case {
    const char* op;
    SchemeChange change;
    int stored;
    std::optional<eCONTROLS> state;
    bool accelerometer, wheel;
    SchemeMarker marker;
  };
  // Tilt publishes no state, so its row expects an empty optional, which is not the same as
  // expecting eCONTROLS::None.
  const Case cases[] = {
      {"TiltControls", TiltControlsChange(), 0, std::nullopt, true, false, SchemeMarker::Tilt},
      {"SteeringControls", SteeringControlsChange(), 1, eCONTROLS::Steering, false, true, SchemeMarker::Steer},
      {"ButtonControls", ButtonControlsChange(), 2, eCONTROLS::Button, false, false, SchemeMarker::Button},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.change.stored, c.stored) << c.op;
    EXPECT_EQ(c.change.state, c.state) << c.op;
    EXPECT_EQ(c.change.accelerometer, c.accelerometer) << c.op;
    EXPECT_EQ(c.change.wheel, c.wheel) << c.op;
    EXPECT_EQ(c.change.marker, c.marker) << c.op;
  }
}

TEST(ControlSchemeTest, StartAppliesTheStoredSchemeAndFallsBackToTilt) {
  bool known = false;
  EXPECT_EQ(StartSchemeChange(0, known), TiltControlsChange());
  EXPECT_TRUE(known);
  EXPECT_EQ(StartSchemeChange(1, known), SteeringControlsChange());
  EXPECT_EQ(StartSchemeChange(2, known), ButtonControlsChange());
  // Values just outside 0 to 2, and one far off. The change returned for them equals that of a
  // stored 0, so `known` alone tells a bad value from a real tilt.
  for (int bad : {-1, 3, 99}) {
    EXPECT_EQ(StartSchemeChange(bad, known), TiltControlsChange()) << bad;
    EXPECT_FALSE(known) << bad;
  }
}

TEST(ControlSchemeTest, ControlsSetKeepsTiltAndPicksButtonsOnlyWhenNothingIsStored) {
  const SchemeChange absent = ControlsSetChange(false, 0);
  EXPECT_EQ(absent.stored, 2);
  EXPECT_EQ(absent.state, eCONTROLS::Button);
  EXPECT_EQ(absent.accelerometer, false);
  EXPECT_EQ(absent.wheel, false);

  const SchemeChange buttons = ControlsSetChange(true, 2);
  // An empty `stored` means the value already in the preferences is not written again.
  EXPECT_FALSE(buttons.stored.has_value());
  EXPECT_EQ(buttons.state, eCONTROLS::Button);
  EXPECT_EQ(buttons.log, "Button");

  const SchemeChange wheel = ControlsSetChange(true, 1);
  EXPECT_FALSE(wheel.stored.has_value());
  EXPECT_EQ(wheel.state, eCONTROLS::Steering);
  EXPECT_EQ(wheel.accelerometer, false);
  EXPECT_EQ(wheel.wheel, true);
  EXPECT_EQ(wheel.log, "Steering");

  // Tilt, stored on a fresh install by the controls' own start, and values naming no scheme: no change.
  for (int v : {0, 5, -3}) EXPECT_EQ(ControlsSetChange(true, v), SchemeChange{}) << v;
}

TEST(ControlSchemeTest, TheToggleCyclesByTheStateInForce) {
  const SchemeChange fromTilt = ChangeControlsChange(eCONTROLS::None);
  EXPECT_EQ(fromTilt.stored, 2);
  EXPECT_EQ(fromTilt.state, eCONTROLS::Steering);
  EXPECT_EQ(fromTilt.accelerometer, true);
  EXPECT_EQ(fromTilt.wheel, false);

  // Three presses from the wheel: buttons, wheel, buttons, storing 2, 1, 2.
  eCONTROLS state = eCONTROLS::Steering;
  const struct {
    eCONTROLS state;
    int stored;
    bool wheel;
  } expected[] = {{eCONTROLS::Button, 2, false}, {eCONTROLS::Steering, 1, true}, {eCONTROLS::Button, 2, false}};
  for (const auto& e : expected) {
    const SchemeChange c = ChangeControlsChange(state);
    ASSERT_TRUE(c.state.has_value());
    // The function is given only the state, so each press must start from the state the last one
    // returned; the assertion above keeps an empty optional from being read.
    state = *c.state;
    EXPECT_EQ(state, e.state);
    EXPECT_EQ(c.stored, e.stored);
    EXPECT_EQ(c.accelerometer, false);
    EXPECT_EQ(c.wheel, e.wheel);
  }
}

}  // namespace
}  // namespace kickramp
