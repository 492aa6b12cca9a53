/*
 * Checks how scenery objects turn and grow by running a game world for a set time and reading the
 * local rotation or scale. Turning is measured with two probes: an axis across the spin, which
 * must move by the expected angle, and the spin axis itself, which must stay put.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/level/scenery_rotate.h"
#include "game/level/scenery_rotate_object.h"
#include "game/level/scenery_scale_obj.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// Angle in degrees between where `local` axis of `o` points now and `before`.
float TurnedBy(const kr::Object& o, kr::Vec3 local, kr::Vec3 before) {
  const kr::Vec3 now = o.LocalRotation() * local;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp. The result lies between 0 and 180 and does not tell the direction of the turn.
  return std::acos(std::clamp(kr::Dot(now, before), -1.0f, 1.0f)) * 57.29578f;
}

TEST(Spin, RotateTurnsOneDegreePerFrameAboutLocalXWhateverTheTimeScale) {
  // At scale 0 game time stands still, yet 30 frames must still turn the wheel by 30 degrees.
  for (double scale : {1.0, 0.0}) {
    SCOPED_TRACE(scale);
    test::GameWorld w;
    w.E().SetTimeScale(scale);
    kr::Object* o = w.E().CreateObject("Wheel");
    o->AddComponent<Rotate>();
    w.Frames(30);
    EXPECT_NEAR(TurnedBy(*o, kr::Vec3::Up(), kr::Vec3::Up()), 30, 0.1);
    EXPECT_NEAR(TurnedBy(*o, kr::Vec3::Right(), kr::Vec3::Right()), 0, 0.1);  // the x axis holds
  }
}

TEST(Spin, RotateObjectTurnsAtItsRatePerSecondAboutYOrZ) {
  struct Case {
    bool zAxis;
    kr::Vec3 axis;
    kr::Vec3 probe;
  };
  for (const Case c : {Case{false, kr::Vec3::Up(), kr::Vec3::Forward()}, Case{true, kr::Vec3::Forward(), kr::Vec3::Up()}}) {
    SCOPED_TRACE(c.zAxis);
    test::GameWorld w;
    kr::Object* o = w.E().CreateObject("Turntable");
    auto* r = o->AddComponent<RotateObject>();
    r->RoteationSpeed = 45;
    r->mb_ZAxis = c.zAxis;
    w.Seconds(1.0);
    EXPECT_NEAR(TurnedBy(*o, c.probe, c.probe), 45, 0.5);
    EXPECT_NEAR(TurnedBy(*o, c.axis, c.axis), 0, 0.1);
    r->SetEnabled(false);  // the showroom pauses the turntable this way
    const kr::Quat held = o->LocalRotation();
    w.Seconds(0.5);
    EXPECT_EQ(o->LocalRotation(), held);
  }
}

TEST(PopIn, ScaleObjGrowsFromItsStartScaleAfterTheDelay) {
  test::GameWorld w;
  kr::Object* o = w.E().CreateObject("Sign");
  o->SetLocalScale({2, 3, 4});
  auto* s = o->AddComponent<ScaleObj>();
  // x runs from 0.5 to 2 and y from 0 to 3, so half way they are at 1.25 and 1.5; z has no start
  // value and stays 4.
  s->_xx = 0.5f;
  s->_yy = 0;
  s->_time = 1;
  s->_delay = 0.5f;
  s->_easetype = kr::Ease::Linear;
  w.Frames(1);
  EXPECT_EQ(o->LocalScale(), (kr::Vec3{0.5f, 0, 4}));
  w.Seconds(0.4);
  EXPECT_EQ(o->LocalScale(), (kr::Vec3{0.5f, 0, 4}));  // still waiting
  w.Seconds(0.6);                                      // half way: 1.0 s since the start
  EXPECT_NEAR(o->LocalScale().x, 1.25f, 0.1f);
  EXPECT_NEAR(o->LocalScale().y, 1.5f, 0.1f);
  w.Seconds(0.6);
  EXPECT_EQ(o->LocalScale(), (kr::Vec3{2, 3, 4}));
}

}  // namespace
}  // namespace kickramp
