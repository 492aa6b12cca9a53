// The picture check: the game draws fixed views (the main menu, level 2 at its start, its results page)
// offscreen through a script, and each is compared with its reference in tests/app/pictures at a
// quarter of the window size, so a broken look (a missing sky, black models, a page off screen)
// fails while small differences between drivers pass.
//
// Update the references after an intended change of the look:
//   KR_UPDATE_PICTURES=1 ctest --preset release -R PictureCheck
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/render/image_file.h"
#include "engine/surface/texture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScale = 4;               // references are stored at a quarter of the window size
constexpr double kMeanTolerance = 8;    // mean absolute difference per channel, 0..255
constexpr double kBadShare = 0.04;      // share of pixels allowed to differ by more than kBadPixel
constexpr int kBadPixel = 64;

// Averages `kScale` x `kScale` blocks.
kr::Texture Shrink(const kr::Texture& in) {
  const int w = in.Width() / kScale, h = in.Height() / kScale;
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx)
            sum += in.Pixels()[(std::size_t(y * kScale + dy) * std::size_t(in.Width()) + std::size_t(x * kScale + dx)) * 4 +
                               std::size_t(c)];
        px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)] = std::uint8_t(sum / (kScale * kScale));
      }
  kr::Texture out;
  out.SetPixels(w, h, std::move(px));
  return out;
}

struct Difference {
  double mean = 0, badShare = 0;
};

Difference Compare(const kr::Texture& a, const kr::Texture& b) {
  Difference d;
  const std::size_t n = std::size_t(a.Width()) * std::size_t(a.Height());
  long long sum = 0, bad = 0;
  for (std::size_t i = 0; i < n; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int diff = std::abs(int(a.Pixels()[i * 4 + std::size_t(c)]) - int(b.Pixels()[i * 4 + std::size_t(c)]));
      sum += diff;
      worst = std::max(worst, diff);
    }
    bad += worst > kBadPixel;
  }
  d.mean = double(sum) / double(n * 3);
  d.badShare = double(bad) / double(n);
  return d;
}

TEST(PictureCheck, MenuLevelAndResultsLookAsTheirReferences) {
  // KR_TEST_GL=es3: the same views on an OpenGL ES 3.0 context, against the same references.
  const char* gl = std::getenv("KR_TEST_GL");
  const bool es3 = gl && std::string(gl) == "es3";
  // One folder per source tree: checkouts that run their suites at the same time on one machine
  // must not clear each other's shots.
  const std::string tree = std::to_string(std::hash<std::string>{}(KR_SOURCE_DIR) % 1000000);
  const fs::path shots = fs::temp_directory_path() / ((es3 ? "kr_picture_check_es3_" : "kr_picture_check_") + tree);
  fs::remove_all(shots);
  fs::create_directories(shots);
  const std::string refs = std::string(KR_SOURCE_DIR) + "/tests/app/pictures";
  std::string settings = refs + "/settings.toml";
  if (es3) {
    std::ifstream in(settings);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::size_t at = s.find("[render]\n");
    ASSERT_NE(at, std::string::npos) << settings << " has no [render] table";
    s.insert(at + 9, "gl = \"es3\"\n");
    settings = (shots / "settings.toml").string();
    std::ofstream(settings) << s;
  }
  // Its own XDG folders: the run never reads or writes the settings and saves of whoever runs it.
  std::string xdg;
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
    const fs::path dir = shots / "xdg" / var;
    fs::create_directories(dir);
    xdg += std::string(var) + "='" + dir.string() + "' ";
  }
  const std::string cmd = xdg + "SDL_VIDEODRIVER=offscreen KR_PICTURE_DIR='" + shots.string() + "' '" KR_KICKRAMP "' --headless --data-dir '" +
                          (shots / "data").string() + "' --settings '" + settings + "' --script '" + refs +
                          "/views.lua' --log-level error";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const bool update = std::getenv("KR_UPDATE_PICTURES") != nullptr;
  for (const char* view : {"menu", "level", "result"}) {
    SCOPED_TRACE(view);
    kr::Texture shot, ref;
    std::string err;
    ASSERT_TRUE(kr::LoadImageFile((shots / (std::string(view) + ".png")).string(), shot, err)) << err;
    kr::Texture small = Shrink(shot);
    const std::string refFile = refs + "/" + view + ".png";
    if (update) {
      ASSERT_TRUE(kr::WritePngFile(refFile, small, err)) << err;
      continue;
    }
    ASSERT_TRUE(kr::LoadImageFile(refFile, ref, err)) << err << " (make it with KR_UPDATE_PICTURES=1)";
    ASSERT_EQ(ref.Width(), small.Width());
    ASSERT_EQ(ref.Height(), small.Height());
    Difference d = Compare(small, ref);
    EXPECT_LE(d.mean, kMeanTolerance) << "the picture differs from " << refFile << "; shot kept in " << shots;
    EXPECT_LE(d.badShare, kBadShare) << "parts of the picture differ from " << refFile << "; shot kept in " << shots;
  }
}

}  // namespace
