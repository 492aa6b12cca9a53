// The wrapper's failures stay inside it (logged with the fixed prefix, the wrapper still working
// afterwards), a run without ad networks, and the network values that belong to the configuration.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ads_wrapper_world.h"
#include "game/ads/ad_error_log.h"
#include "game/ads/all_ads_handler.h"
#include "game/ads/banner_ad.h"
#include "game/ads/game_ad_controller.h"
#include "game/config/xml_load_handler.h"
#include "game/state/pref_keys.h"

namespace kickramp {
namespace {

using test::AdsWrapperWorld;
using test::WorldOptions;
using S = std::string;

// Runs the wrapper with something broken or absent around it (a callback that throws, no ad
// service, no loader, a switched-off network) and checks the log text together with the wrapper's
// flags afterwards. Each test builds its own world, so the log and the preferences start fresh.
// Most expectations go through Logged, which matches a substring of a log line, so the prefix and
// the message must stay contiguous in one line.
const std::string kPrefix(kAdErrorPrefix);

TEST(AdsFailures, AThrowingAdManagerIsLoggedAndTheNextVideoStillLoads) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  // This replaces the recorder that AddWrapper installed, so w.ends stays empty in this test.
  ads->Callbacks.VideoWatchedSuccessfully = [](bool) { throw std::runtime_error("reward page gone"); };
  ads->RequestPrimaryRewardedVideo();
  w.Seconds(0.5);
  ads->ShowPrimaryRewardedVideo();
  w.Frames(2);
  ASSERT_TRUE(w.Ads().FinishShownAd());
  w.Frames(2);
  EXPECT_TRUE(w.Logged(kPrefix + " AdManager.VideoWatchedSuccessfully: reward page gone"));
  EXPECT_FALSE(ads->IsRewardVideoRequested);
  // The next load is requested although the callback threw, so the exception must not cut short
  // the rest of the close handling.
  EXPECT_TRUE(ads->IsRequestedPrimaryRewardedVideo) << "the next video is loaded all the same";
}

TEST(AdsFailures, AThrowingVideoControllerIsLoggedWithThePrefix) {
  AdsWrapperWorld w;
  kr::Object* page = w.E().CreateObject("GameAdPage");
  page->AddComponent<GameAdController>();
  AllAdsHandler* ads = w.AddWrapper();
  ads->Callbacks.Start_VideoClip = [](const std::string&) { throw std::runtime_error("cannot decode"); };
  // The page keeps its default index, for which the turn reads entry 1. Name and file must both be
  // there, or the turn would fall back before it ever reached the throwing callback.
  keys::GameVideoFileName.Set(w.P(), 1, "GameAd1.MP4");
  w.WriteDataFile("GameAd1.MP4");
  ads->ShowGameAd();
  // No frame runs in between: the exception is caught and logged before ShowGameAd returns.
  EXPECT_TRUE(w.Logged(kPrefix + " AllAdsHandler.ShowGameAd: cannot decode"));
}

TEST(AdsFailures, ARunWithoutAdNetworksLogsAndShowsNothing) {
  // With ads off the fixture's service pointer stays null, so Ads(), Policy(), Shown() and
  // Journaled() must not be called in this test.
  AdsWrapperWorld w(WorldOptions{.ads = false});
  AllAdsHandler* ads = w.AddWrapper();
  kr::Object* o = w.E().CreateObject("Banners");
  auto* banners = o->AddComponent<bannerAd>();
  w.Frames(1);
  ads->RequestPrimaryInterstitial();
  ads->ShowPrimaryInterstitial();
  ads->ShowSecondaryAd();
  ads->InitSecondaryNetwork();
  ads->RequestPrimaryRewardedVideo();
  ads->ShowPrimaryRewardedVideo();
  ads->ShowSecondaryRewardedVideoAd();
  banners->showBanner();
  banners->showMediumBanner();
  // Half a second also outlasts the delay of the standard banner, so its postponed show runs
  // without a network too.
  w.Seconds(0.5);
  EXPECT_TRUE(w.Logged(kPrefix + " AllAdsHandler.Start: this run has no ad networks"));
  EXPECT_TRUE(w.Logged(kPrefix + " bannerAd.Start: this run has no ad networks"));
  EXPECT_EQ(ads->PrimaryInterstitial, nullptr);
  // A flag left set here would make later requests look like a video or ad still on screen.
  EXPECT_FALSE(ads->IsRewardVideoRequested);
  EXPECT_FALSE(ads->IsSecondaryVideoRequested);
  EXPECT_FALSE(ads->IsSecondaryAdRequested);
}

TEST(AdsConfig, NetworkValuesAreTheConfigurationsWhenALoaderRuns) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  // Without a loader the built-in values hold.
  EXPECT_EQ(ads->SecondaryGameID(), kDefaultSecondaryGameID);
  EXPECT_EQ(ads->ThirdInterstitialID(), kDefaultThirdPlacementID);
  EXPECT_EQ(ads->IsThirdNetworkOn(), 0);

  kr::Object* o = w.E().CreateObject("XMLLoadHandler");
  auto* loader = o->AddComponent<XMLLoadHandler>();
  // The instance must be registered by AddComponent itself, as no frame has run since.
  ASSERT_EQ(XMLLoadHandler::Instance.Get(), loader);
  loader->Common.SecondaryGameID = "7654321";
  loader->Common.ThirdRewardedID = "111111111111111_222222222222222";
  // The wrapper started before these values were set, so the getters have to read the loader on
  // each call and not keep a copy from the start.
  EXPECT_EQ(ads->SecondaryGameID(), "7654321");
  EXPECT_EQ(ads->ThirdRewardedID(), "111111111111111_222222222222222");
  // The ad manager's reset of the switch lands where the reader filters code 4 by it.
  loader->Common.IsThirdNetworkOn = 1;
  ads->SetIsThirdNetworkOn(0);
  EXPECT_EQ(loader->Common.IsThirdNetworkOn, 0);

  ads->InitSecondaryNetwork();
  EXPECT_TRUE(w.Ads().Secondary().IsInitialized());
  EXPECT_TRUE(w.Logged("secondary network initialised with game 7654321"));
}

TEST(AdsConfig, AnUnsupportedPlatformLeavesTheSecondaryNetworkAlone) {
  // The settings go in through the constructor because the ads service reads them when it is made.
  AdsWrapperWorld w(WorldOptions{.settings = "[ads.secondary]\nsupported = false\n"});
  AllAdsHandler* ads = w.AddWrapper();
  ads->InitSecondaryNetwork();
  EXPECT_FALSE(w.Ads().Secondary().IsInitialized());
  EXPECT_TRUE(w.Logged("not supported on this platform"));
}

}  // namespace
}  // namespace kickramp
