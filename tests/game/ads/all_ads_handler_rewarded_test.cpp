// AllAdsHandler, rewarded side: which network plays a request and what end it reports, the next
// load after a video, the guards against a second video on screen, and the one automatic retry of
// a failed load.
#include "game/ads/all_ads_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_wrapper_world.h"

namespace kickramp {
namespace {

using test::AdsWrapperWorld;
using S = std::string;

// Plays rewarded videos through the wrapper and compares what it reports with what the viewer did.
// Reports arrive through VideoWatchedSuccessfully, which the fixture appends to w.ends, so both
// the values and their number are checked. As on the interstitial side, policies are set first,
// loads get 0.5 s, and a few frames follow each show or end. The later tests count journal entries
// to prove that guarded calls never reached a network and that a failed load is retried once.
enum class Ask { Primary, Secondary };
enum class Viewer { WatchesToTheEnd, ClosesEarly };

// An empty ends means the ad manager hears nothing at all, which differs from {false}, a video
// closed before its reward.
struct RewardedCase {
  const char* name;
  bool primaryFills;
  bool secondaryEnabled;  // code 3 in the rewarded rotation
  const char* secondaryOutcome;
  Ask ask;
  Viewer viewer;
  const char* shown;       // "" : nothing shows
  std::vector<bool> ends;  // what the ad manager is told
};

void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

class RewardedVideo : public ::testing::TestWithParam<RewardedCase> {};

TEST_P(RewardedVideo, ReportsTheEndOfWhatPlayedOnce) {
  const RewardedCase& c = GetParam();
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  ads->IsEnableSecondaryReward = c.secondaryEnabled;
  w.Policy("primary.rewarded.policy", S(c.primaryFills ? "fill" : "no_fill"));
  w.Policy("secondary.rewarded.outcome", S(c.secondaryOutcome));
  ads->InitSecondaryNetwork();
  ads->RequestPrimaryRewardedVideo();
  w.Seconds(0.5);

  if (c.ask == Ask::Primary) ads->ShowPrimaryRewardedVideo();
  else ads->ShowSecondaryRewardedVideoAd();
  w.Frames(2);
  // This has to be an ASSERT, because ending an ad below only makes sense when the expected one is
  // on screen.
  ASSERT_EQ(w.Shown(), c.shown);
  if (*c.shown) {
    EXPECT_TRUE(ads->IsRewardVideoRequested);
    if (c.viewer == Viewer::WatchesToTheEnd) ASSERT_TRUE(w.Ads().FinishShownAd());
    else ASSERT_TRUE(w.Ads().SkipShownAd());
  }
  w.Frames(2);
  // Comparing the full list catches a second report as well as a missing one, for instance when
  // reward and close both arrive for one video.
  EXPECT_EQ(w.ends, c.ends);
  EXPECT_FALSE(ads->IsRewardVideoRequested);
  EXPECT_FALSE(ads->IsSecondaryVideoRequested);

  if (S(c.shown) == "primary.rewarded") {
    // The closed event loads the next video at once.
    EXPECT_TRUE(ads->IsRequestedPrimaryRewardedVideo);
    EXPECT_EQ(ads->RequestCount, 0);
    w.Seconds(0.5);
    // One load comes from the request at the top and one from the close.
    EXPECT_EQ(w.Journaled("primary.rewarded.loaded"), 2);
    EXPECT_TRUE(ads->PrimaryRewardedVideo->IsLoaded());
  }
}

// A failed show is not an end. In SecondaryFailsPrimaryLoaded the secondary show breaks, the
// primary video plays, and the list holds one true with no false before it; in
// PrimaryMissingSecondaryFails nothing plays and the list stays empty.
const RewardedCase kRewardedCases[] = {
    {"PrimaryWatched", true, false, "completed", Ask::Primary, Viewer::WatchesToTheEnd, "primary.rewarded", {true}},
    {"PrimaryClosedBeforeItsReward", true, false, "completed", Ask::Primary, Viewer::ClosesEarly, "primary.rewarded", {false}},
    {"PrimaryMissingSecondaryFinished", false, true, "completed", Ask::Primary, Viewer::WatchesToTheEnd, "secondary.rewarded", {true}},
    {"PrimaryMissingSecondarySkipped", false, true, "completed", Ask::Primary, Viewer::ClosesEarly, "secondary.rewarded", {false}},
    {"NothingReady", false, false, "completed", Ask::Primary, Viewer::WatchesToTheEnd, "", {}},
    {"PrimaryMissingSecondaryFails", false, true, "failed", Ask::Primary, Viewer::WatchesToTheEnd, "", {}},
    {"SecondaryFailsPrimaryLoaded", true, true, "failed", Ask::Secondary, Viewer::WatchesToTheEnd, "primary.rewarded", {true}},
    {"SecondaryFailsPrimaryClosedEarly", true, true, "failed", Ask::Secondary, Viewer::ClosesEarly, "primary.rewarded", {false}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideo, ::testing::ValuesIn(kRewardedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AllAdsHandlerRewarded, ARequestWhileAVideoIsOnScreenIsIgnored) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  ads->IsEnableSecondaryReward = true;
  ads->InitSecondaryNetwork();
  ads->RequestPrimaryRewardedVideo();
  w.Seconds(0.5);
  ads->ShowPrimaryRewardedVideo();
  w.Frames(2);
  ASSERT_EQ(w.Shown(), "primary.rewarded");

  ads->ShowPrimaryRewardedVideo();
  ads->ShowSecondaryRewardedVideoAd();
  w.Frames(2);
  // Both networks have a video loaded, so only the wrapper's guard can keep these two calls from
  // starting something.
  EXPECT_EQ(w.Journaled("secondary.rewarded.failed"), 0) << "no second show may reach the network";
  EXPECT_EQ(w.Journaled("primary.rewarded.opening"), 1);
  ASSERT_TRUE(w.Ads().FinishShownAd());
  w.Frames(2);
  EXPECT_EQ(w.ends, (std::vector<bool>{true}));
}

TEST(AllAdsHandlerRewarded, ALoadPendingOrDoneIsNotRequestedAgain) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  ads->RequestPrimaryRewardedVideo();
  // This call arrives while the first load is pending, the one after the wait when the video is
  // already loaded. Both must be dropped, which leaves a single loaded event.
  ads->RequestPrimaryRewardedVideo();
  w.Seconds(0.5);
  ads->RequestPrimaryRewardedVideo();
  w.Seconds(0.5);
  EXPECT_EQ(w.Journaled("primary.rewarded.loaded"), 1);
  EXPECT_FALSE(w.Logged("a load is already under way"));
}

// The first failure raises RequestCount from 0 to 1 and loads again; the second finds the retry
// used and stops. One second leaves room for both 0.1 s loads and for any third that should not
// happen.
TEST(AllAdsHandlerRewarded, TwoFailedLoadsRetryOnceThenWaitForTheNextRequest) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  w.Policy("primary.rewarded.policy", S("no_fill"));
  ads->RequestPrimaryRewardedVideo();
  w.Seconds(1);
  EXPECT_EQ(w.Journaled("primary.rewarded.failed_to_load"), 2);
  EXPECT_EQ(ads->RequestCount, 1);
  // The flag has to be cleared after the last failure, or the next request would be taken for one
  // still pending.
  EXPECT_FALSE(ads->IsRequestedPrimaryRewardedVideo);

  // The retry is spent: a new request loads once and is not retried.
  ads->RequestPrimaryRewardedVideo();
  w.Seconds(1);
  // Two failures from before plus one from this request: with RequestCount still at 1 there is no
  // further retry.
  EXPECT_EQ(w.Journaled("primary.rewarded.failed_to_load"), 3);

  // A video that plays to its end gives the retry back.
  w.Policy("primary.rewarded.policy", S("fill"));
  ads->RequestPrimaryRewardedVideo();
  w.Seconds(0.5);
  ads->ShowPrimaryRewardedVideo();
  w.Frames(2);
  ASSERT_TRUE(w.Ads().FinishShownAd());
  w.Frames(2);
  EXPECT_EQ(ads->RequestCount, 0);
}

}  // namespace
}  // namespace kickramp
