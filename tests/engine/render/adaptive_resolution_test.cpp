/*
 * Feeds made-up frame times to the resolution controller and checks the scale it settles on.
 * Frames are gathered into windows of fixed length, and the scale can move by one step of 0.1 only
 * when a window is full. The state carries over from one window to the next, so tests that need a
 * clean start use a new controller or Restart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/adaptive_resolution.h"

namespace kr {
namespace {

constexpr std::size_t kWindow = AdaptiveResolution::kWindowFrames;

// Feeds `windows` full decision windows of frames of `ms` milliseconds.
void Feed(AdaptiveResolution& a, double ms, int windows) {
  // The tables are in milliseconds, while AddFrame takes seconds.
  for (std::size_t i = 0; i < kWindow * std::size_t(windows); ++i) a.AddFrame(ms / 1000);
}

TEST(AdaptiveResolution, FollowsSustainedFrameTimesStepByStep) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, int>> runs;  // frame milliseconds, windows of them
    float scale;
  };
  // Raising 0.9 to 1.0 multiplies the pixels by about 1.23, so a frame of 11 ms would grow to
  // about 13.6 ms, which still fits.
  const Case cases[] = {
      {"frames inside the budget keep full resolution", {{16.0, 10}}, 1.0f},
      {"just above the budget is not yet slow", {{17.4, 10}}, 1.0f},
      {"one slow window lowers one step", {{25, 1}}, 0.9f},
      {"three slow windows lower three steps", {{25, 3}}, 0.7f},
      {"slow for ever stops at half", {{60, 20}}, 0.5f},
      {"room at 0.9 raises it back", {{25, 1}, {11, 1}}, 1.0f},
      // 0.5 -> 0.6 grows the pixels by 1.44: 10 ms would become 14.4 ms, past 85 % of the budget.
      {"no step up that would barely fit", {{60, 5}, {10, 10}}, 0.5f},
      {"a clearly cheap frame climbs all the way", {{60, 5}, {5, 5}}, 1.0f},
  };
  for (const Case& c : cases) {
    AdaptiveResolution a;
    for (auto [ms, windows] : c.runs) Feed(a, ms, windows);
    EXPECT_FLOAT_EQ(a.Scale(), c.scale) << c.what;
  }
}

TEST(AdaptiveResolution, ASingleHitchOrAnUnfinishedWindowMovesNothing) {
  AdaptiveResolution a;
  for (std::size_t i = 0; i + 1 < kWindow; ++i) EXPECT_FALSE(a.AddFrame(0.010));
  EXPECT_FALSE(a.AddFrame(0.200)) << "the median of the window stays at 10 ms";
  EXPECT_FLOAT_EQ(a.Scale(), 1.0f);

  // Slow frames before a scene switch are forgotten with it.
  for (std::size_t i = 0; i + 1 < kWindow; ++i) a.AddFrame(0.040);
  // One more slow frame would have completed the window and lowered the scale.
  a.Restart();
  EXPECT_FALSE(a.AddFrame(0.040));
  EXPECT_FLOAT_EQ(a.Scale(), 1.0f);
  // One 40 ms frame is already in the window, so it fills one frame early and the last frame
  // starts another. The scale drops once.
  Feed(a, 40, 1);
  EXPECT_FLOAT_EQ(a.Scale(), 0.9f);
}

TEST(AdaptiveResolution, DisabledKeepsFullResolution) {
  AdaptiveResolution a;
  Feed(a, 40, 3);
  ASSERT_FLOAT_EQ(a.Scale(), 0.7f);
  a.SetEnabled(false);
  EXPECT_FLOAT_EQ(a.Scale(), 1.0f);
  Feed(a, 40, 3);
  EXPECT_FLOAT_EQ(a.Scale(), 1.0f);
  EXPECT_FALSE(AdaptiveResolution(false).Enabled());
}

}  // namespace
}  // namespace kr
