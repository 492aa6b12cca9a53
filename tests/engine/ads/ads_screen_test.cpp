// Drawing and pointer input: banners at their size and anchor, the full-screen page over
// everything the interface drew, and clicks on the close button, the ad and banners.
#include <gtest/gtest.h>

#include "ads_world.h"
#include "engine/ads/ad_layout.h"

namespace kr::test {
namespace {

using Names = std::vector<std::string>;

TEST(AdsLayout, BannersSitAtTheirSizeAndAnchor) {
  struct Case {
    AdSize size;
    AdPosition position;
    int width, height;
    PixelRect rect;
  };
  // One dp is the shorter side / 360: two pixels on 1280 x 720, in either orientation.
  const Case cases[] = {
      {AdSize::Banner(), AdPosition::Top, 1280, 720, {320, 0, 640, 100}},
      {AdSize::Banner(), AdPosition::Bottom, 1280, 720, {320, 620, 640, 100}},
      {AdSize::Banner(), AdPosition::Center, 1280, 720, {320, 310, 640, 100}},
      {AdSize::MediumRectangle(), AdPosition::TopLeft, 1280, 720, {0, 0, 600, 500}},
      {AdSize::MediumRectangle(), AdPosition::TopRight, 1280, 720, {680, 0, 600, 500}},
      {AdSize::MediumRectangle(), AdPosition::BottomLeft, 1280, 720, {0, 220, 600, 500}},
      {AdSize::MediumRectangle(), AdPosition::BottomRight, 1280, 720, {680, 220, 600, 500}},
      {AdSize::Banner(), AdPosition::Top, 720, 1280, {40, 0, 640, 100}},
      {AdSize::Banner(), AdPosition::Top, 640, 360, {160, 0, 320, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.position) << " on " << c.width << "x" << c.height);
    EXPECT_EQ(BannerRect(c.size, c.position, c.width, c.height), c.rect);
  }
}

TEST(AdsLayout, ThePageKeepsItsPartsOnScreenAndApart) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{640, 360}, std::pair{720, 1280}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const AdPageLayout l = PageLayout(w, h);
    EXPECT_EQ(l.screen, (PixelRect{0, 0, float(w), float(h)}));
    for (const PixelRect& r : {l.ad, l.title, l.close, l.progressTrack}) {
      EXPECT_GT(r.w, 0);
      EXPECT_GT(r.h, 0);
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, float(w));
      EXPECT_LE(r.y + r.h, float(h));
    }
    // Clicks on the ad count as leaving the application, so the middle of the close button must
    // lie outside the ad, or one click could mean both.
    const Vec2 closeCentre{l.close.x + l.close.w / 2, l.close.y + l.close.h / 2};
    EXPECT_FALSE(l.ad.Contains(closeCentre));
    EXPECT_FALSE(l.title.Contains(closeCentre));
    EXPECT_LE(l.ad.y + l.ad.h, l.progressTrack.y);
  }
}

TEST(AdsLayout, BannersReserveTheEdgeBandThatLeavesTheMostScreen) {
  struct Case {
    const char* what;
    std::vector<PixelRect> banners;
    int width, height;
    ScreenInsets reserved;
  };
  const PixelRect top = BannerRect(AdSize::Banner(), AdPosition::Top, 1280, 720);
  // Insets run left, top, right, bottom. A banner in a corner could give up either of its edges,
  // and the band that leaves more screen wins. At 960 x 720 the 600 x 500 rectangle leaves 360 x
  // 720 = 259200 pixels beside it but only 960 x 220 = 211200 below it, so the left edge is
  // reserved. Each banner chooses for itself, so two of them can reserve two edges.
  const Case cases[] = {
      {"the standard banner: its height across the top", {top}, 1280, 720, {0, 100, 0, 0}},
      {"the medium rectangle at 4:3: its width down the left", {BannerRect(AdSize::MediumRectangle(), AdPosition::TopLeft, 960, 720)}, 960, 720, {600, 0, 0, 0}},
      {"the medium rectangle at 21:9", {BannerRect(AdSize::MediumRectangle(), AdPosition::TopLeft, 1680, 720)}, 1680, 720, {600, 0, 0, 0}},
      {"a bottom banner", {BannerRect(AdSize::Banner(), AdPosition::Bottom, 1280, 720)}, 1280, 720, {0, 0, 0, 100}},
      {"both at once", {top, BannerRect(AdSize::MediumRectangle(), AdPosition::TopLeft, 1280, 720)}, 1280, 720, {600, 100, 0, 0}},
      {"a centred banner touches no edge", {BannerRect(AdSize::Banner(), AdPosition::Center, 1280, 720)}, 1280, 720, {}},
      {"no banner", {}, 1280, 720, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReservedEdges(c.banners, c.width, c.height), c.reserved);
  }
}

// Corners 0 and 2 are diagonal, top left and bottom right, which is enough to fix an upright
// rectangle. The comparison is exact, so it suits only whole-pixel layouts.
bool QuadIs(const OverlayQuad& q, const PixelRect& r) {
  return q.p[0] == Vec2{r.x, r.y} && q.p[2] == Vec2{r.x + r.w, r.y + r.h};
}

// A 1280 x 720 world with a screen and pointer input, and the primary network initialised. Auto
// close is off, so an interstitial stays up until a test closes it.
class AdsScreen : public ::testing::Test {
 protected:
  AdsScreen() : w("ads.primary.interstitial.auto_close = false", {.screen = true, .input = true}) {
    w.Primary().Initialize("app");
  }
  // A frame as a run with an interface has it: the interface clears and fills the overlay in its
  // EndFrame before the ads service appends.
  void FrameWithInterface() {
    w.Screen().overlay.Clear();
    // The green quad stands for the interface, so tests can tell its place in the drawing order
    // from what the ads service adds behind it in the list.
    OverlayQuad ui;
    ui.color = Color{0, 1, 0};
    w.Screen().overlay.quads.push_back(ui);
    w.Frames(1);
  }
  // The caller must hold the result for as long as the ad should show, since dropping it ends its
  // events.
  std::unique_ptr<PrimaryInterstitialAd> ShowInterstitial() {
    auto ad = w.Primary().NewInterstitial("unit");
    ad->LoadAd({});
    w.Seconds(1);
    ad->Show();
    w.Frames(1);
    return ad;
  }
  AdsWorld w;
};

TEST_F(AdsScreen, BannersAreDrawnOnceLoadedAndWhileShown) {
  auto banner = w.Primary().NewBannerView("unit", AdSize::MediumRectangle(), AdPosition::TopLeft);
  banner->LoadAd({});
  FrameWithInterface();
  EXPECT_EQ(w.Screen().overlay.quads.size(), 1u);  // not loaded yet: only the interface
  w.Seconds(1);
  FrameWithInterface();
  const auto& quads = w.Screen().overlay.quads;
  ASSERT_GT(quads.size(), 1u);
  EXPECT_EQ(quads[0].color, (Color{0, 1, 0}));  // the interface's quad stays first, under the ad
  // The first quad after the interface's is the banner's own area: 300 x 250 dp at two pixels
  // each.
  EXPECT_TRUE(QuadIs(quads[1], {0, 0, 600, 500}));
  ASSERT_EQ(w.Ads().VisibleBanners().size(), 1u);

  banner->Hide();
  FrameWithInterface();
  EXPECT_EQ(w.Screen().overlay.quads.size(), 1u);
  EXPECT_TRUE(w.Ads().VisibleBanners().empty());
  // Show alone brings the banner back without another LoadAd, so Hide must keep the loaded ad.
  banner->Show();
  FrameWithInterface();
  EXPECT_GT(w.Screen().overlay.quads.size(), 1u);
}

TEST_F(AdsScreen, ThePageCoversEverythingElse) {
  auto banner = w.Primary().NewBannerView("unit", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd({});
  auto ad = ShowInterstitial();
  FrameWithInterface();
  const auto& quads = w.Screen().overlay.quads;
  // The list's size stands for not found. This loop runs on to the end and keeps the last quad
  // that fills the screen.
  std::size_t backdrop = quads.size();
  for (std::size_t i = 0; i < quads.size(); ++i)
    if (QuadIs(quads[i], {0, 0, 1280, 720})) backdrop = i;
  ASSERT_LT(backdrop, quads.size());
  std::size_t bannerAt = quads.size();
  // Walking backwards leaves the first quad with the banner's rectangle. Quads are drawn in list
  // order, so a lower index lies underneath. If the banner were missing, `bannerAt` would stay at
  // the size and the comparison below would fail.
  for (std::size_t i = quads.size(); i-- > 0;)
    if (QuadIs(quads[i], BannerRect(AdSize::Banner(), AdPosition::Top, 1280, 720))) bannerAt = i;
  EXPECT_LT(bannerAt, backdrop) << "the banner is drawn, under the page";
  EXPECT_TRUE(w.Ads().CoversPoint({5, 700}));
}

TEST_F(AdsScreen, WithoutAnInterfaceClearingTheOverlayTheQuadsDoNotPileUp) {
  auto ad = ShowInterstitial();
  w.Frames(1);
  const std::size_t one = w.Screen().overlay.quads.size();
  ASSERT_GT(one, 0u);
  w.Frames(10);
  // Nobody clears the overlay here, so the service has to take out its own quads of the last frame
  // before it adds new ones. Without that, ten frames would leave about eleven pages in the list.
  EXPECT_EQ(w.Screen().overlay.quads.size(), one);
  w.Ads().SkipShownAd();
  w.Frames(1);
  EXPECT_TRUE(w.Screen().overlay.quads.empty());
}

TEST_F(AdsScreen, TheCloseButtonTakesClicksAndClosesOnceUnlocked) {
  Names seen;
  auto ad = ShowInterstitial();
  // Recording starts after the ad has opened, so `seen` holds only what the clicks bring about.
  Record(*ad, seen);
  const AdPageLayout l = PageLayout(1280, 720);
  const Vec2 close{l.close.x + l.close.w / 2, l.close.y + l.close.h / 2};
  w.Click(close);
  EXPECT_TRUE(w.Ads().Shown());  // locked for the ad's length
  // A locked button still takes the click, so it does not reach the game underneath.
  EXPECT_TRUE(w.Ads().TookPointerAction(0));
  w.Click({l.ad.x + 10, l.ad.y + 10});
  EXPECT_EQ(seen, Names{"primary.interstitial.left_application"});
  // These seconds take the viewing past its length and unlock the button. The ad stays up until
  // the next click, because auto close is off.
  w.Seconds(5);
  w.Click(close);
  EXPECT_FALSE(w.Ads().Shown());
  EXPECT_EQ(seen.back(), "primary.interstitial.closed");
}

TEST_F(AdsScreen, ABannerTakesTheClicksThatLandOnIt) {
  auto banner = w.Primary().NewBannerView("unit", AdSize::Banner(), AdPosition::Bottom);
  Names seen;
  Record(*banner, seen);
  banner->LoadAd({});
  w.Seconds(1);
  // The bottom banner covers x 320 to 960 and y 620 to 720, so this click misses it by a wide
  // margin and the later one at y = 700 hits it.
  w.Click({640, 100});  // above the banner: the game's
  for (std::size_t i = 0; i < w.Input().PointerActions().size(); ++i) EXPECT_FALSE(w.Ads().TookPointerAction(i));
  EXPECT_EQ(seen, Names{"primary.banner.loaded"});
  w.Click({640, 700});
  // The newest pointer action is the click just made, hence the last index.
  EXPECT_TRUE(w.Ads().TookPointerAction(w.Input().PointerActions().size() - 1));
  EXPECT_EQ(seen, (Names{"primary.banner.loaded", "primary.banner.opening", "primary.banner.left_application",
                         "primary.banner.closed"}));
}

TEST_F(AdsScreen, ABannersCloseControlHidesItUntilTheGameShowsItAgain) {
  auto banner = w.Primary().NewBannerView("unit", AdSize::Banner(), AdPosition::Top);
  Names seen;
  Record(*banner, seen);
  banner->LoadAd({});
  w.Seconds(1);
  const PixelRect rect = BannerRect(AdSize::Banner(), AdPosition::Top, 1280, 720);
  const PixelRect close = BannerCloseRect(rect, AdDpScale(1280, 720));
  ASSERT_TRUE(rect.Contains({close.x, close.y}));
  // The far corner is tested one pixel inside the control, so the check does not depend on whether
  // Contains counts the right and bottom edges.
  ASSERT_TRUE(rect.Contains({close.x + close.w - 1, close.y + close.h - 1}));
  w.Click({close.x + close.w / 2, close.y + close.h / 2});
  EXPECT_TRUE(w.Ads().VisibleBanners().empty());
  EXPECT_EQ(w.Screen().ReservedEdges(), ScreenInsets{}) << "a closed banner reserves nothing";
  EXPECT_EQ(seen, Names{"primary.banner.loaded"}) << "closing is not a tap on the ad";
  // The banner returns with no new load and takes back its band: 50 dp at two pixels each, 100
  // pixels along the top.
  banner->Show();
  w.Frames(1);
  EXPECT_EQ(w.Ads().VisibleBanners().size(), 1u);
  EXPECT_EQ(w.Screen().ReservedEdges(), (ScreenInsets{0, 100, 0, 0}));
}

}  // namespace
}  // namespace kr::test
