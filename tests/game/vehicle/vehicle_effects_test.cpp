#include <gtest/gtest.h>

#include "game/vehicle/vehicle_effects.h"

namespace kickramp {
namespace {

// When the tyres smoke: only with wheels down, and then for a sideways slide, a handbrake turn or
// a hard stop from speed; never for plain driving, however fast.
TEST(VehicleEffects, TyresSmokeOnlyWhileSlidingOnTheGround) {
  VehicleEffects fx;
  using R = VehicleEffects::Reading;
  struct Case {
    const char* what;
    R reading;
    bool smokes;
  } cases[] = {
      {"driving fast, straight", R{4, 0.5f, 60, 0, false}, false},
      {"drifting", R{4, 4.0f, 30, 0, false}, true},
      {"drifting the other way", R{2, -3.6f, 20, 0, false}, true},
      {"just under the slide speed", R{4, 3.4f, 30, 0, false}, false},
      {"drifting in the air", R{0, 6.0f, 30, 0, false}, false},
      {"on one wheel", R{1, 6.0f, 30, 0, false}, false},
      {"handbrake turn", R{4, 1.0f, 10, 0, true}, true},
      {"handbrake at a standstill", R{4, 0, 0.5f, 0, true}, false},
      {"hard stop from speed", R{4, 0, 25, 1, false}, true},
      {"hard stop at walking pace", R{4, 0, 5, 1, false}, false},
      {"gentle braking at speed", R{4, 0, 25, 0.4f, false}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fx.Slides(c.reading), c.smokes) << c.what;
}

}  // namespace
}  // namespace kickramp
