// The banners never cover the interface: every shipped scene is laid out under a showing standard
// banner at 16:9 and 4:3, and the pages that show the medium rectangle (pause, level complete,
// level failed, the finish results and the prompts raised over them) beside it from 4:3 to 21:9.
// No title, text or button may lie under the banner. Then the picture: a banner on screen is a
// labelled test creative, not a flat box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/host/host.h"
#include "engine/input/input_service.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/surface/screen.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// The game's services as a headless run that draws has them, over the repository's content.
class ShippedWorld {
 public:
  // The world adds no physics or tweens of its own: this one adds them after input.
  ShippedWorld(int width, int height)
      : world_(test::GameWorldOptions{.realContent = true, .physics = false, .tweens = false}) {
    engine_ = &world_.E();
    engine_->AddService(std::make_unique<kr::InputService>(*engine_));
    engine_->AddService(std::make_unique<kr::PhysicsWorld>(*engine_));
    engine_->AddService(std::make_unique<kr::TweenService>(*engine_));
    engine_->AddService(std::make_unique<kr::AudioService>(*engine_, std::make_unique<kr::SilentAudioBackend>()));
    engine_->AddService(std::make_unique<kr::UiService>(*engine_))->SetDrawing(true);
    engine_->AddService(std::make_unique<kr::Host>(*engine_, kr::HostOptions{true}));
    ads_ = engine_->AddService(std::make_unique<kr::AdsService>(*engine_));
    screen_ = engine_->AddService(std::make_unique<kr::ScreenInfo>());
    screen_->width = width;
    screen_->height = height;
    engine_->AddService(std::make_unique<kr::QualitySettings>(engine_->GetSettings()));
    std::string err;
    EXPECT_TRUE(ads_->SetPolicyValue("primary.banner.latency_s", 0.0, err)) << err;
    ads_->Primary().Initialize("app");
  }
  ~ShippedWorld() { banner_.reset(); }

  kr::Engine& E() { return *engine_; }
  kr::AdsService& Ads() { return *ads_; }
  kr::ScreenInfo& Screen() { return *screen_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60.0);
  }
  // The simulated primary network's banner of this size and place, loaded and showing.
  kr::PixelRect ShowBanner(kr::AdSize size, kr::AdPosition position) {
    banner_ = ads_->Primary().NewBannerView("kickramp-banner", size, position);
    banner_->LoadAd({});
    Frames(3);
    const auto shown = ads_->VisibleBanners();
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? kr::PixelRect{} : shown.front().rect;
  }
  // The offscreen renderer; null when no GL context can be made here.
  kr::Renderer* Renderer(std::string& error) {
    kr::WindowOptions o;
    o.width = screen_->width;
    o.height = screen_->height;
    o.offscreen = true;
    auto r = kr::Renderer::Create(*engine_, o, error);
    return r ? engine_->AddService(std::move(r)) : nullptr;
  }

 private:
  test::GameWorld world_;
  kr::Engine* engine_ = nullptr;
  kr::AdsService* ads_ = nullptr;
  kr::ScreenInfo* screen_ = nullptr;
  std::unique_ptr<kr::PrimaryBannerView> banner_;
};

// Every title, label and button at or below `root`, shown or not, whose laid-out rectangle
// (window pixels from the top left) overlaps `banner`.
void FindCovered(kr::Object& o, const kr::PixelRect& banner, int screenHeight, std::vector<std::string>& out) {
  if (auto* c = o.GetComponent<kr::Canvas>(); c && c->coverReservedEdges) return;
  auto* rt = o.GetComponent<kr::RectTransform>();
  auto* text = o.GetComponent<kr::Text>();
  const bool matters = o.GetComponent<kr::Selectable>() || (text && !text->text.empty());
  if (rt && matters) {
    kr::Vec2 q[4];
    rt->ScreenCorners(q);
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const kr::Vec2& p : q) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Screen space counts y up; the banner's rectangle counts it down from the top.
    const float top = float(screenHeight) - y1, bottom = float(screenHeight) - y0;
    const float w = std::min(x1, banner.x + banner.w) - std::max(x0, banner.x);
    const float h = std::min(bottom, banner.y + banner.h) - std::max(top, banner.y);
    if (w > 0.5f && h > 0.5f) out.push_back(o.Path());
  }
  for (std::size_t i = 0; i < o.ChildCount(); ++i) FindCovered(*o.Child(i), banner, screenHeight, out);
}

std::vector<std::string> CoveredUnder(kr::Engine& e, const kr::PixelRect& banner, int screenHeight) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < e.RootCount(); ++i) FindCovered(*e.Root(i), banner, screenHeight, out);
  return out;
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += "\n  " + x;
  return s;
}

struct Aspect {
  const char* name;
  int width, height;
};

std::vector<std::string> ShippedScenes() {
  ShippedWorld w(1280, 720);
  std::vector<std::string> names;
  for (const kr::SceneEntry& s : w.E().Scenes().Entries())
    if (!s.name.starts_with("Test")) names.push_back(s.name);
  return names;
}

TEST(BannerBand, NoSceneHasATitleTextOrButtonUnderTheStandardBanner) {
  const std::vector<std::string> scenes = ShippedScenes();
  ASSERT_FALSE(scenes.empty());
  for (const Aspect a : {Aspect{"16:9", 1280, 720}, Aspect{"4:3", 960, 720}}) {
    for (const std::string& scene : scenes) {
      SCOPED_TRACE(scene + " at " + a.name);
      ShippedWorld w(a.width, a.height);
      ASSERT_TRUE(w.E().LoadSceneNow(scene));
      w.Frames(2);
      const kr::PixelRect banner = w.ShowBanner(kr::AdSize::Banner(), kr::AdPosition::Top);
      const std::vector<std::string> covered = CoveredUnder(w.E(), banner, a.height);
      EXPECT_TRUE(covered.empty()) << "under the banner:" << Join(covered);
    }
  }
}

TEST(BannerBand, ThePagesOfTheMediumRectangleSitBesideIt) {
  struct Pages {
    const char* scene;
    std::vector<const char*> roots;
  };
  const Pages pages[] = {
      {"InGame1",
       {"/InGameUI/Pages/Pause", "/InGameUI/Pages/LevelComplete", "/InGameUI/Pages/LevelFailed", "/InGameUI/Results",
        "/InGameUI/ResultsFail"}},
      // The rate and share prompts open over the level-complete page.
      {"Start", {"/AdManager/PopUpCanvas/RatePopUp", "/AdManager/PopUpCanvas/SharePopUp"}},
  };
  for (const Aspect a : {Aspect{"4:3", 960, 720}, Aspect{"16:9", 1280, 720}, Aspect{"21:9", 1680, 720}}) {
    for (const Pages& p : pages) {
      SCOPED_TRACE(std::string(p.scene) + " at " + a.name);
      ShippedWorld w(a.width, a.height);
      ASSERT_TRUE(w.E().LoadSceneNow(p.scene));
      w.Frames(2);
      const kr::PixelRect medium = w.ShowBanner(kr::AdSize::MediumRectangle(), kr::AdPosition::TopLeft);
      for (const char* root : p.roots) {
        kr::Object* page = w.E().FindByPath(root);
        ASSERT_NE(page, nullptr) << root;
        std::vector<std::string> covered;
        FindCovered(*page, medium, a.height, covered);
        EXPECT_TRUE(covered.empty()) << "under the medium rectangle:" << Join(covered);
      }
    }
  }
}

TEST(BannerBand, TheBannerOnScreenIsALabelledTestCreative) {
  ShippedWorld w(1280, 720);
  std::string error;
  kr::Renderer* r = w.Renderer(error);
  if (!r) GTEST_SKIP() << "no OpenGL context can be made here, render check skipped: " << error;
  ASSERT_TRUE(w.E().LoadSceneNow("MenuPage"));
  w.Frames(2);
  const kr::PixelRect banner = w.ShowBanner(kr::AdSize::Banner(), kr::AdPosition::Top);
  kr::Texture shot;
  ASSERT_TRUE(r->ReadFrame(shot, error)) << error;
  // The creative: its border, its fill, the badge, the white label text and the close control.
  // A flat box would have a handful of colours; anti-aliased text gives many.
  std::vector<std::uint32_t> colours;
  const auto& px = shot.Pixels();
  for (int y = int(banner.y); y < int(banner.y + banner.h); ++y)
    for (int x = int(banner.x); x < int(banner.x + banner.w); ++x) {
      const std::size_t i = (std::size_t(y) * std::size_t(shot.Width()) + std::size_t(x)) * 4;
      colours.push_back(std::uint32_t(px[i]) << 16 | std::uint32_t(px[i + 1]) << 8 | px[i + 2]);
    }
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace kickramp
