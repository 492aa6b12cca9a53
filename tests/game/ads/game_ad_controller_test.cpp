// The game-ad page: its close button locked for five seconds of game time while the fill runs, and
// the store link opened exactly once whether the player taps the ad or only closes the page.
#include "game/ads/game_ad_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_wrapper_world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/config/xml_load_handler.h"

namespace kickramp {
namespace {

using test::AdsWrapperWorld;

// The page with its close button and fill image, the wrapper (which relays the video controller)
// and a configuration that lists two game ads.
struct PageRig {
  PageRig() {
    kr::Object* config = w.E().CreateObject("XMLLoadHandler");
    config->AddComponent<XMLLoadHandler>()->Common.GameAdsLinkToList = {"market://details?id=first",
                                                                        "market://details?id=second"};
    wrapper = w.AddWrapper();
    wrapper->Callbacks.StopVideo = [this] { ++stops; };
    kr::Object* pageObject = w.E().CreateObject("GameAdPage");
    kr::Object* closeObject = w.E().CreateObject("Close", pageObject);
    close = closeObject->AddComponent<kr::Button>();
    fill = w.E().CreateObject("Fill", closeObject)->AddComponent<kr::Image>();
    fill->type = kr::ImageType::Filled;
    page = pageObject->AddComponent<GameAdController>();
    page->CloseBtn = close;
    page->CloseFillImg = fill;
  }

  AdsWrapperWorld w;
  AllAdsHandler* wrapper = nullptr;
  GameAdController* page = nullptr;
  kr::Button* close = nullptr;
  kr::Image* fill = nullptr;
  int stops = 0;
};

TEST(GameAdController, IsHiddenWhenCreatedAndLocksItsCloseButtonForFiveSeconds) {
  PageRig r;
  EXPECT_EQ(GameAdController::Instance.Get(), r.page);
  EXPECT_FALSE(r.page->GetObject().ActiveSelf());

  r.page->Open();
  EXPECT_TRUE(r.page->GetObject().ActiveInHierarchy());
  EXPECT_FALSE(r.close->interactable);
  EXPECT_FLOAT_EQ(r.fill->fillAmount, 0);
  r.w.Seconds(2.5);
  EXPECT_NEAR(r.fill->fillAmount, 0.5f, 0.02f);
  EXPECT_FALSE(r.close->Press());
  r.w.Seconds(2.4);
  EXPECT_FALSE(r.close->interactable);
  r.w.Seconds(0.2);
  EXPECT_FLOAT_EQ(r.fill->fillAmount, 1);
  EXPECT_TRUE(r.close->interactable);

  // Opened again: locked again from the start.
  r.page->Close();
  r.page->Open();
  EXPECT_FALSE(r.close->interactable);
  EXPECT_FLOAT_EQ(r.fill->fillAmount, 0);
}

struct LinkCase {
  const char* name;
  int taps;  // on the ad before the page is closed
  std::vector<std::string> links;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class GameAdLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(GameAdLink, OpensTheStoreLinkOfTheAdShown) {
  const LinkCase& c = GetParam();
  PageRig r;
  r.page->CurrentGameAdIndex = 1;
  r.page->Open();
  for (int i = 0; i < c.taps; ++i) r.page->GameAdClick();
  r.page->Close();
  EXPECT_EQ(r.w.H().OpenedLinks(), c.links);
  EXPECT_EQ(r.stops, 1);
  EXPECT_FALSE(r.page->GetObject().ActiveSelf());
}

const LinkCase kLinkCases[] = {
    {"ClosedWithoutATap", 0, {"market://details?id=second"}},
    {"TappedThenClosed", 1, {"market://details?id=second"}},
    {"TappedTwice", 2, {"market://details?id=second", "market://details?id=second"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, GameAdLink, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameAdController, AnEntryWithoutAStoreLinkOpensNothing) {
  PageRig r;
  r.page->CurrentGameAdIndex = 2;
  r.page->Open();
  r.page->Close();
  EXPECT_TRUE(r.w.H().OpenedLinks().empty());
  EXPECT_TRUE(r.w.Logged("game ad 3 has no store link"));
}

}  // namespace
}  // namespace kickramp
