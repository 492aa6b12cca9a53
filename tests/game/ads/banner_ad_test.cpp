// bannerAd: both views made and loaded once at start and hidden, and what shows after each
// sequence of show and hide calls, the delayed standard banner included.
#include "game/ads/banner_ad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads_wrapper_world.h"

namespace kickramp {
namespace {

using test::AdsWrapperWorld;

// The wrapper first, as on the ad object: its start initialises the client the views load from.
struct BannerRig {
  BannerRig() {
    w.AddWrapper();
    kr::Object* o = w.E().CreateObject("Banners");
    o->SetActive(false);
    banners = o->AddComponent<bannerAd>();
    banners->bannerId = "banner-unit";
    o->SetActive(true);
    w.Seconds(0.5);
  }
  // "banner" and "medium" for what is on screen, in the order the views were made.
  std::vector<std::string> Visible() {
    std::vector<std::string> out;
    for (const kr::VisibleBanner& b : w.Ads().VisibleBanners())
      out.push_back(b.size == kr::AdSize::Banner() ? "banner" : "medium");
    return out;
  }
  AdsWrapperWorld w;
  bannerAd* banners = nullptr;
};

TEST(BannerAd, MakesBothViewsOnceAtStartAndHidesThem) {
  BannerRig r;
  EXPECT_EQ(bannerAd::instance.Get(), r.banners);
  EXPECT_EQ(r.w.Journaled("primary.banner.loaded"), 2);
  EXPECT_TRUE(r.Visible().empty());
  r.banners->showMediumBanner();
  r.banners->showBanner();
  r.w.Seconds(0.5);
  EXPECT_EQ(r.w.Ads().VisibleBanners().size(), 1u);
  EXPECT_EQ(r.w.Ads().VisibleBanners()[0].position, kr::AdPosition::Top);
  r.banners->showMediumBanner();
  EXPECT_EQ(r.w.Ads().VisibleBanners()[0].position, kr::AdPosition::TopLeft);
  EXPECT_EQ(r.w.Journaled("primary.banner.loaded"), 2) << "shown and hidden, never made or loaded again";
}

struct Step {
  void (bannerAd::*call)();
  double thenSeconds;
};

struct BannerCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> midway;   // on screen 0.1 s after the last call
  std::vector<std::string> settled;  // on screen 0.5 s after the last call
};

void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class BannerSequence : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerSequence, ShowsTheBannersTheCallsLeave) {
  const BannerCase& c = GetParam();
  BannerRig r;
  for (const Step& s : c.steps) {
    (r.banners->*s.call)();
    r.w.Seconds(s.thenSeconds);
  }
  r.w.Seconds(0.1);
  EXPECT_EQ(r.Visible(), c.midway);
  r.w.Seconds(0.4);
  EXPECT_EQ(r.Visible(), c.settled);
}

using B = bannerAd;
const BannerCase kBannerCases[] = {
    {"StandardAfterItsDelay", {{&B::showBanner, 0}}, {}, {"banner"}},
    {"MediumAtOnce", {{&B::showMediumBanner, 0}}, {"medium"}, {"medium"}},
    {"StandardReplacesMedium", {{&B::showMediumBanner, 0.5}, {&B::showBanner, 0}}, {}, {"banner"}},
    {"MediumReplacesStandard", {{&B::showBanner, 0.5}, {&B::showMediumBanner, 0}}, {"medium"}, {"medium"}},
    // A standard banner still waiting for its delay shows when it runs out, beside the medium one.
    {"MediumWithinTheDelay", {{&B::showBanner, 0.05}, {&B::showMediumBanner, 0}}, {"medium"}, {"medium", "banner"}},
    {"HiddenWithinTheDelay", {{&B::showBanner, 0.05}, {&B::HideBanner, 0}}, {}, {"banner"}},
    {"HideLeavesTheMedium", {{&B::showMediumBanner, 0.5}, {&B::HideBanner, 0}}, {"medium"}, {"medium"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BannerSequence, ::testing::ValuesIn(kBannerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kickramp
