#include <gtest/gtest.h>

#include "game/camera/camera_effects.h"

namespace kickramp {
namespace {

TEST(CameraEffects, ViewWidensSmoothlyBetweenTheTwoSpeeds) {
  CameraEffects fx;  // 80 to 300 km/h, up to 14 degrees
  EXPECT_EQ(fx.WidenAt(0), 0);
  EXPECT_EQ(fx.WidenAt(80), 0);
  EXPECT_NEAR(fx.WidenAt(190), 7, 1e-4);
  EXPECT_EQ(fx.WidenAt(300), 14);
  EXPECT_EQ(fx.WidenAt(450), 14);
  float last = 0;
  for (float kmh = 80; kmh <= 300; kmh += 5) {
    EXPECT_GE(fx.WidenAt(kmh), last) << kmh;
    last = fx.WidenAt(kmh);
  }
  fx.widenFull = fx.widenFrom;  // a scene that sets both the same: a step, not a division by zero
  EXPECT_EQ(fx.WidenAt(79), 0);
  EXPECT_EQ(fx.WidenAt(80), 14);
}

}  // namespace
}  // namespace kickramp
