// The engine and gearbox model as arithmetic: gears, rpm, torque curve, limiter, reverse.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/powertrain.h"

namespace kr {
namespace {

PowertrainTuning Standard() {
  PowertrainTuning t;
  t.topSpeed = 360;  // 100 m/s
  t.minRpm = 2000;
  t.maxRpm = 10000;
  t.engineTorque = 6000;
  t.gearCount = 5;
  t.firstGearRatio = 2.6f;
  t.shiftTime = 0;
  t.topGearRatio = 1;  // the force checks below read torque straight through in top gear
  return t;
}

// Runs the gearbox up to `speed` from a standstill in small speed steps, as a car accelerating does.
Powertrain AcceleratedTo(float speed, const PowertrainTuning& t) {
  Powertrain p;
  for (float v = 0; v <= speed; v += 0.25f) p.Step(v, 1, 0.02f, 0.35f, t);
  return p;
}

TEST(PowertrainTest, GearRatiosRunFromFirstGearRatioToOne) {
  PowertrainTuning t = Standard();
  EXPECT_FLOAT_EQ(Powertrain::GearRatio(1, t), 2.6f);
  EXPECT_FLOAT_EQ(Powertrain::GearRatio(5, t), 1.0f);
  for (int g = 1; g < 5; ++g) EXPECT_GT(Powertrain::GearRatio(g, t), Powertrain::GearRatio(g + 1, t));
  t.gearCount = 1;
  EXPECT_FLOAT_EQ(Powertrain::GearRatio(1, t), 1.0f);
}

TEST(PowertrainTest, TorqueCurveInterpolatesOverTheRpmRange) {
  PowertrainTuning t = Standard();
  t.torqueCurve = {0.5f, 1.0f, 0.8f};  // at 2000, 6000 and 10000 rpm
  const struct {
    float rpm, factor;
  } cases[] = {{1000, 0.5f}, {2000, 0.5f}, {4000, 0.75f}, {6000, 1.0f}, {8000, 0.9f}, {10000, 0.8f}, {12000, 0.8f}};
  for (auto c : cases) EXPECT_NEAR(Powertrain::Curve(c.rpm, t), c.factor, 1e-5f) << c.rpm;
  t.torqueCurve.clear();
  EXPECT_EQ(Powertrain::Curve(5000, t), 1.0f);
}

TEST(PowertrainTest, GearboxShiftsUpAtSpeedAndDownWithHysteresis) {
  const PowertrainTuning t = Standard();
  // Top gear reaches maxRpm at top speed; lower gears at top speed x ratio(top) / ratio(gear).
  const struct {
    float speed;
    int gear;
  } up[] = {{5, 1}, {30, 1}, {40, 2}, {50, 3}, {60, 4}, {80, 5}};  // shifts at 35, 45, 57, 72 m/s
  for (auto c : up) EXPECT_EQ(AcceleratedTo(c.speed, t).Gear(), c.gear) << c.speed << " m/s";
  // Slowing from top gear, each downshift happens below the speed of the matching upshift.
  Powertrain p = AcceleratedTo(95, t);
  int lastGear = 5;
  float downAt4 = -1;
  for (float v = 95; v > 0; v -= 0.25f) {
    p.Step(v, 1, 0.02f, 0.35f, t);
    if (p.Gear() < lastGear && lastGear == 5) downAt4 = v;
    EXPECT_LE(p.Gear(), lastGear);
    lastGear = p.Gear();
  }
  EXPECT_EQ(lastGear, 1);
  // Up to fifth at 92 % of maxRpm in fourth; down to fourth only below 80 % of it.
  const float upTo5 = 0.92f * 100 / Powertrain::GearRatio(4, t);
  EXPECT_LT(downAt4, upTo5 * 0.80f / 0.92f + 0.3f);
  EXPECT_GT(downAt4, upTo5 * 0.80f / 0.92f - 0.3f);
}

TEST(PowertrainTest, RpmStaysInItsRangeAndRisesWithSpeed) {
  const PowertrainTuning t = Standard();
  Powertrain p;
  p.Step(0, 0, 0.02f, 0.35f, t);
  EXPECT_EQ(p.Rpm(), 2000);
  p.Step(0, 1, 0.02f, 0.35f, t);  // clutch slip: the throttle alone raises the revs
  EXPECT_NEAR(p.Rpm(), 2000 + 0.4f * 8000, 1);
  Powertrain top = AcceleratedTo(100, t);
  EXPECT_EQ(top.Gear(), 5);
  EXPECT_NEAR(top.Rpm(), 10000, 1);
  top.Step(130, 1, 0.02f, 0.35f, t);  // downhill past the top speed
  EXPECT_EQ(top.Rpm(), 10000);
}

TEST(PowertrainTest, DriveForceFollowsTorqueGearAndTheLimiter) {
  PowertrainTuning t = Standard();
  Powertrain p = AcceleratedTo(90, t);
  ASSERT_EQ(p.Gear(), 5);
  // Well below the limiter band: torque x curve x ratio / radius.
  EXPECT_NEAR(p.Step(90, 1, 0.02f, 0.35f, t), 6000 / 0.35f, 1);
  EXPECT_NEAR(p.Step(90, 0.5f, 0.02f, 0.35f, t), 3000 / 0.35f, 1);
  // The last 2 % fade to nothing; at and past top speed there is no drive.
  EXPECT_NEAR(p.Step(99, 1, 0.02f, 0.35f, t), 0.5f * 6000 / 0.35f, 5);
  EXPECT_EQ(p.Step(100, 1, 0.02f, 0.35f, t), 0);
  EXPECT_EQ(p.Step(120, 1, 0.02f, 0.35f, t), 0);
  // Retuned torque and top speed apply at the next step.
  t.engineTorque = 12000;
  EXPECT_NEAR(p.Step(90, 1, 0.02f, 0.35f, t), 12000 / 0.35f, 1);
  t.topSpeed = 720;
  EXPECT_GT(p.Step(120, 1, 0.02f, 0.35f, t), 0);
}

TEST(PowertrainTest, ShiftingCutsTheDriveForItsDuration) {
  PowertrainTuning t = Standard();
  t.shiftTime = 0.1f;
  Powertrain p;
  float v = 0;
  int cut = 0;
  while (p.Gear() == 1) p.Step(v += 0.5f, 1, 0.02f, 0.35f, t);
  while (p.Step(v, 1, 0.02f, 0.35f, t) == 0 && cut < 100) ++cut;
  EXPECT_EQ(cut, 4);  // 0.1 s in 0.02 s steps, the shift step itself included
}

TEST(PowertrainTest, ReverseIsLimitedToReverseSpeed) {
  const PowertrainTuning t = Standard();
  Powertrain p;
  const float pull = p.Step(0, -1, 0.02f, 0.35f, t);
  EXPECT_LT(pull, 0);
  EXPECT_EQ(p.Gear(), -1);
  EXPECT_EQ(p.Step(-40 / 3.6f, -1, 0.02f, 0.35f, t), 0);
  EXPECT_LT(p.Step(-5, -1, 0.02f, 0.35f, t), 0);
  p.Step(0, 1, 0.02f, 0.35f, t);
  EXPECT_EQ(p.Gear(), 1);
}

TEST(PowertrainTest, NonsenseTuningStillDrives) {
  PowertrainTuning t = Standard();
  t.minRpm = 9000;
  t.maxRpm = 3000;
  t.topSpeed = 0;
  t.gearCount = 0;
  Powertrain p;
  const float f = p.Step(0.1f, 1, 0.02f, 0.35f, t);
  EXPECT_TRUE(std::isfinite(f));
  EXPECT_TRUE(std::isfinite(p.Rpm()));
}

}  // namespace
}  // namespace kr
