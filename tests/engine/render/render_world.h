// Shared fixture of the render tests: an Engine over a content folder (a temporary one the test
// fills, or the project's own), with ScreenInfo and QualitySettings installed and, on demand, an
// offscreen Renderer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/image_file.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/surface/screen.h"

namespace kr::test {

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(const Texture& t, int x, int y) {
  const auto& p = t.Pixels();
  std::size_t i = (std::size_t(y) * std::size_t(t.Width()) + std::size_t(x)) * 4;
  return {p[i], p[i + 1], p[i + 2]};
}

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Colours as 0..255 per channel, within `tol` on each.
inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tol = 3) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want << " within " << tol;
}

class RenderWorld {
 public:
  // Empty `contentDir`: a fresh temporary folder the test may fill with Write().
  explicit RenderWorld(std::string contentDir = {}, Settings settings = {}) {
    char tmpl[] = "/tmp/kr_render_test_XXXXXX";
    tmp_ = mkdtemp(tmpl);
    Paths p;
    p.content = contentDir.empty() ? tmp_ : contentDir;
    p.data = tmp_ + "/data";
    p.config = tmp_ + "/config";
    p.state = tmp_ + "/state";
    engine_ = std::make_unique<Engine>(p, std::move(settings));
    engine_->Log().SetConsoleLevel(LogLevel::Off);
    screen_ = engine_->AddService(std::make_unique<ScreenInfo>());
    quality_ = engine_->AddService(std::make_unique<QualitySettings>(engine_->GetSettings()));
  }
  ~RenderWorld() {
    engine_.reset();
    std::filesystem::remove_all(tmp_);
  }

  Engine& E() { return *engine_; }
  ScreenInfo& Screen() { return *screen_; }
  QualitySettings& Quality() { return *quality_; }
  const std::string& TempDir() const { return tmp_; }

  void Write(const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(tmp_ + "/" + rel).parent_path());
    std::ofstream(tmp_ + "/" + rel, std::ios::binary) << bytes;
  }
  void WritePng(const std::string& rel, const Texture& t) {
    std::filesystem::create_directories(std::filesystem::path(tmp_ + "/" + rel).parent_path());
    std::string err;
    ASSERT_TRUE(WritePngFile(tmp_ + "/" + rel, t, err)) << err;
  }

  // The GL flavour the render checks draw on: KR_TEST_GL=es3 (the suite's second run of them),
  // else OpenGL 3.3 core.
  static GlFlavour TestGl() {
    const char* v = std::getenv("KR_TEST_GL");
    return v && std::string(v) == "es3" ? GlFlavour::Es30 : GlFlavour::Core33;
  }

  // The offscreen renderer, made on first use; null (see GlError) when no GL context can be made.
  Renderer* R(int width = 320, int height = 180) {
    if (!renderer_ && gl_error_.empty()) {
      WindowOptions o;
      o.width = width;
      o.height = height;
      o.offscreen = true;
      o.gl = TestGl();
      auto r = Renderer::Create(*engine_, o, gl_error_);
      if (r) renderer_ = engine_->AddService(std::move(r));
    }
    return renderer_;
  }
  const std::string& GlError() const { return gl_error_; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60.0);
  }
  // Renders through a PNG file and reads it back, so the check covers the screenshot path.
  Texture Shot() {
    Texture t;
    std::string err, path = tmp_ + "/shot.png";
    EXPECT_TRUE(renderer_->SaveScreenshot(path, err)) << err;
    EXPECT_TRUE(LoadImageFile(path, t, err)) << err;
    return t;
  }

 private:
  std::string tmp_;
  std::unique_ptr<Engine> engine_;
  ScreenInfo* screen_ = nullptr;
  QualitySettings* quality_ = nullptr;
  Renderer* renderer_ = nullptr;
  std::string gl_error_;
};

// Skips a test that needs GL when this machine cannot make a context, saying why.
#define KR_REQUIRE_GL(world)                                                                 \
  do {                                                                                       \
    if (!(world).R())                                                                        \
      GTEST_SKIP() << "no OpenGL context can be made here, render check skipped: " << (world).GlError(); \
  } while (0)

}  // namespace kr::test
