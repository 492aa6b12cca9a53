// The mipmap levels the renderer makes for tiled surface textures.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/image_file.h"

namespace kr {
namespace {

// Runs HalveRgba over a table of small images and compares the size and bytes it returns with
// values worked by hand. Each grey value is spread over four channels as value + c, so a result
// that mixes channels up would differ from the expected bytes.
TEST(HalveRgba, EachTexelIsTheRoundedMeanOfItsBlock) {
  struct Case {
    const char* what;
    int w, h;
    std::vector<int> grey;  // one value a texel, row by row; channel c holds value + c
    int outW, outH;
    std::vector<int> want;
  };
  // In the first case the mean is 6 / 4 = 1.5, which must give 2 where truncation would give 1. In
  // the 4x2 case the right block sums to 601, and 150.25 rounds down to 150.
  const Case cases[] = {
      {"2x2 rounds to nearest", 2, 2, {0, 1, 2, 3}, 1, 1, {2}},
      {"4x2", 4, 2, {0, 4, 100, 100, 8, 12, 200, 201}, 2, 1, {6, 150}},
      {"odd sides leave their last row and column out", 3, 3, {10, 20, 99, 30, 40, 99, 99, 99, 99}, 1, 1, {25}},
      {"a one-texel-wide column repeats itself", 1, 4, {10, 20, 30, 40}, 1, 2, {15, 35}},
      {"a one-texel-high row repeats itself", 4, 1, {10, 20, 30, 40}, 2, 1, {15, 35}},
      {"1x1 stays", 1, 1, {77}, 1, 1, {77}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> in;
    for (int v : c.grey)
      for (int ch = 0; ch < 4; ++ch) in.push_back(std::uint8_t(v + ch));
    std::vector<std::uint8_t> out;
    int w = 0, h = 0;
    HalveRgba(in.data(), c.w, c.h, out, w, h);
    EXPECT_EQ(w, c.outW) << c.what;
    EXPECT_EQ(h, c.outH) << c.what;
    std::vector<std::uint8_t> want;
    for (int v : c.want)
      for (int ch = 0; ch < 4; ++ch) want.push_back(std::uint8_t(v + ch));
    EXPECT_EQ(out, want) << c.what;
  }
}

}  // namespace
}  // namespace kr
