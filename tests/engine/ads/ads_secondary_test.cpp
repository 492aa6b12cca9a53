// The secondary network: shows that cannot happen, loading by itself with retries, and the next
// ad after a showing.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads_world.h"

namespace kr::test {
namespace {

using Names = std::vector<std::string>;

// Each row runs in a fresh world and asks for a showing that must fail. The callback has to report
// the failure once, and the journal has to name it once under the row's own `result`.
TEST(AdsSecondary, ShowsThatCannotHappenReportFailedOnce) {
  struct Case {
    const char* name;
    const char* settings;
    bool initialise;
    const char* placement;  // null: the default placement
    // The journal entry expected exactly once. A placement name the network does not know belongs
    // to no slot, so its entry is the bare "secondary.failed".
    const char* result;
  };
  const Case cases[] = {
      {"not initialised", "", false, nullptr, "secondary.interstitial.failed"},
      {"unknown placement", "", true, "bonusVideo", "secondary.failed"},
      {"no fill", "ads.secondary.rewarded.policy = 'no_fill'", true, "rewardedVideo", "secondary.rewarded.failed"},
      {"show fails", "ads.secondary.interstitial.outcome = 'failed'", true, "video", "secondary.interstitial.failed"},
      {"unsupported", "ads.secondary.supported = false", true, nullptr, "secondary.interstitial.failed"},
      {"renamed placement", "ads.secondary.interstitial.placement = 'start'", true, "video", "secondary.failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w(c.settings);
    if (c.initialise) w.Secondary().Initialize("1234567");
    w.Seconds(1);
    Names results;
    if (c.placement) {
      w.Secondary().Show(c.placement, RecordResult("secondary.interstitial", results));
    } else {
      w.Secondary().Show(RecordResult("secondary.interstitial", results));
    }
    // Six seconds leave room for a late second callback, which the size check below would catch.
    w.Seconds(6);
    ASSERT_EQ(results.size(), 1u);
    // The text is the same in every row because RecordResult puts its fixed slot name before the
    // result. Only the journal tells the slots apart.
    EXPECT_EQ(results[0], "secondary.interstitial.failed");
    const auto& j = w.Ads().Journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), std::string(c.result)), 1);
    EXPECT_FALSE(w.Ads().Shown());
  }
}

TEST(AdsSecondary, UnsupportedPlatformNeverInitialises) {
  AdsWorld w("ads.secondary.supported = false");
  EXPECT_FALSE(w.Secondary().IsSupported());
  w.Secondary().Initialize("1234567");
  w.Seconds(1);
  EXPECT_FALSE(w.Secondary().IsInitialized());
  EXPECT_FALSE(w.Secondary().IsReady());
  // The refused Initialize leaves no journal entry, not even a failed load.
  EXPECT_TRUE(w.Ads().Journal().empty());
}

TEST(AdsSecondary, APlacementWithoutFillRetriesAndAPolicyChangeRetriesAtOnce) {
  AdsWorld w("ads.secondary.interstitial.policy = 'no_fill'\nads.secondary.retry_s = 10");
  w.Secondary().Initialize("1234567");
  w.Seconds(1);
  EXPECT_FALSE(w.Secondary().IsReady());
  w.Seconds(10);
  // A reference to the live journal. After 11 s it holds two misses: the load after Initialize and
  // one retry 10 s later, with the next retry not yet due.
  const auto& j = w.Ads().Journal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "secondary.interstitial.no_fill"), 2);

  std::string error;
  // The key here goes without the "ads." that the settings text puts in front.
  ASSERT_TRUE(w.Ads().SetPolicyValue("secondary.interstitial.policy", std::string("fill"), error)) << error;
  w.Seconds(1);  // the latency, not the 10 s retry
  EXPECT_TRUE(w.Secondary().IsReady());
  EXPECT_TRUE(w.Secondary().IsReady("video"));
}

TEST(AdsSecondary, APlacementLoadsItsNextAdAfterEachShowing) {
  // Finished, skipped and failed showings all spend the ad; the network fetches the next.
  for (const char* outcome : {"completed", "skipped", "failed"}) {
    SCOPED_TRACE(outcome);
    AdsWorld w(std::string("ads.secondary.rewarded.length_s = 1\nads.secondary.rewarded.outcome = '") + outcome + "'");
    w.Secondary().Initialize("1234567");
    w.Seconds(1);
    ASSERT_TRUE(w.Secondary().IsReady("rewardedVideo"));
    Names results;
    w.Secondary().Show("rewardedVideo", RecordResult("secondary.rewarded", results));
    w.Frames(1);
    // The ad is spent as soon as the showing starts, before its outcome is known.
    EXPECT_FALSE(w.Secondary().IsReady("rewardedVideo"));
    // Two seconds cover the 1 s showing and the load that follows it.
    w.Seconds(2);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(w.Secondary().IsReady("rewardedVideo"));
  }
}

TEST(AdsSecondary, AFailedSecondaryShowCanHandOverToALoadedPrimaryInterstitial) {
  // The game's fallback: on failed, show the primary interstitial if loaded. The handover happens
  // inside a result callback, on the main loop, and the primary page opens in the same frame.
  AdsWorld w("ads.secondary.interstitial.outcome = 'failed'");
  w.Primary().Initialize("app");
  w.Secondary().Initialize("1234567");
  auto primary = w.Primary().NewInterstitial("unit");
  primary->LoadAd({});
  w.Seconds(1);
  // The ad must be ready here, so that the failure below comes from the configured outcome and not
  // from an empty slot.
  ASSERT_TRUE(w.Secondary().IsReady());
  // The lambda holds `primary` by reference, so `primary` has to outlive the showing; it lives to
  // the end of the test.
  w.Secondary().Show({[&](ShowResult r) {
    if (r == ShowResult::Failed && primary->IsLoaded()) primary->Show();
  }});
  w.Frames(1);
  ASSERT_TRUE(w.Ads().Shown());
  EXPECT_EQ(w.Ads().Shown()->slot, AdSlot::PrimaryInterstitial);
  EXPECT_EQ(w.Ads().Journal().back(), "primary.interstitial.opening");
}

}  // namespace
}  // namespace kr::test
