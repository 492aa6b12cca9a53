// What scripts do to the ad on screen: close it as the player would, finish or skip it now.
#include <gtest/gtest.h>

#include "ads_world.h"

namespace kr::test {
namespace {

using Names = std::vector<std::string>;

// Puts one full-screen ad of `slot` on screen, its length 5 s and no auto close.
void ShowOne(AdsWorld& w, AdSlot slot, std::unique_ptr<PrimaryInterstitialAd>& keep, Names& results) {
  // Only the primary interstitial is an object the caller has to own, so it goes out through
  // `keep`: once it is destroyed its viewing can report nothing more. The rewarded video belongs
  // to the network and the secondary works by placement name, so `keep` stays null for those.
  switch (slot) {
    case AdSlot::PrimaryInterstitial:
      w.Primary().Initialize("app");
      keep = w.Primary().NewInterstitial("unit");
      keep->LoadAd({});
      // Loads finish on later frames and not inside LoadAd, so a second has to run before Show
      // finds anything loaded.
      w.Seconds(1);
      keep->Show();
      break;
    case AdSlot::PrimaryRewarded:
      w.Primary().Initialize("app");
      w.Primary().RewardedVideo().LoadAd({}, "unit");
      w.Seconds(1);
      w.Primary().RewardedVideo().Show();
      break;
    default:
      // The secondary has no load call: Initialize starts loading its placements. Both secondary
      // slots come here, told apart by the placement name in their policy.
      w.Secondary().Initialize("1234567");
      w.Seconds(1);
      w.Secondary().Show(w.Ads().Policy(slot).placement, RecordResult(AdSlotName(slot), results));
      break;
  }
  // This frame brings the ad on screen and already counts as the first 1/60 s of the viewing.
  w.Frames(1);
}

struct ControlCase {
  const char* name;
  AdSlot slot;
  // A member pointer lets one test body run close, finish and skip.
  bool (AdsService::*act)();
  double after;        // seconds on screen before acting
  bool accepted;       // what the call returns
  const char* ending;  // the last journal entry after it; null: still on screen
  bool rewarded;       // a primary reward was granted
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

// Acting at 1 s or 6 s falls on either side of the 5 s length. Closing early is refused for a
// primary interstitial, accepted without a reward for a rewarded video, and counted as a skip by
// the secondary.
const ControlCase kControlCases[] = {
    {"InterstitialCloseIsLockedUntilTheEnd", AdSlot::PrimaryInterstitial, &AdsService::CloseShownAd, 1, false, nullptr, false},
    {"InterstitialClosesOnceItsLengthHasRunOut", AdSlot::PrimaryInterstitial, &AdsService::CloseShownAd, 6, true,
     "primary.interstitial.closed", false},
    {"InterstitialSkipClosesAtOnce", AdSlot::PrimaryInterstitial, &AdsService::SkipShownAd, 1, true,
     "primary.interstitial.closed", false},
    {"RewardedClosedEarlyGrantsNothing", AdSlot::PrimaryRewarded, &AdsService::CloseShownAd, 1, true,
     "primary.rewarded.closed", false},
    {"RewardedFinishedNowGrantsTheReward", AdSlot::PrimaryRewarded, &AdsService::FinishShownAd, 1, true,
     "primary.rewarded.closed", true},
    {"RewardedClosedAfterItsEndKeepsTheReward", AdSlot::PrimaryRewarded, &AdsService::CloseShownAd, 6, true,
     "primary.rewarded.closed", true},
    {"SecondarySkippedNow", AdSlot::SecondaryRewarded, &AdsService::SkipShownAd, 1, true, "secondary.rewarded.skipped", false},
    {"SecondaryFinishedNow", AdSlot::SecondaryInterstitial, &AdsService::FinishShownAd, 1, true,
     "secondary.interstitial.finished", false},
    {"SecondaryClosedEarlyIsSkipped", AdSlot::SecondaryInterstitial, &AdsService::CloseShownAd, 1, true,
     "secondary.interstitial.skipped", false},
};

class ShownAdControl : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ShownAdControl, EndsTheViewingAsThePlayerWould) {
  const ControlCase& c = GetParam();
  // By default an ad closes itself at its end, which would leave nothing to act on in the 6 s
  // cases, so auto close is off for all four full-screen slots.
  AdsWorld w("[ads.primary.interstitial]\nauto_close = false\n[ads.primary.rewarded]\nauto_close = false\n"
             "[ads.secondary.interstitial]\nauto_close = false\n[ads.secondary.rewarded]\nauto_close = false\n");
  std::unique_ptr<PrimaryInterstitialAd> keep;
  Names results;
  ShowOne(w, c.slot, keep, results);
  ASSERT_TRUE(w.Ads().Shown());
  EXPECT_EQ(w.Ads().Shown()->slot, c.slot);
  // ShowOne has used one frame of the viewing. For `after` = 1 this adds 59 frames, which makes 60
  // frames or exactly 1 s.
  w.Seconds(c.after - 1.0 / 60);
  EXPECT_EQ((w.Ads().*c.act)(), c.accepted);
  // Events are delivered by the main loop, so the journal is complete only after another frame.
  w.Frames(1);
  const auto& j = w.Ads().Journal();
  if (c.ending) {
    EXPECT_FALSE(w.Ads().Shown());
    // The last entry is the ending only because a single frame has run: a secondary placement
    // loads again after a showing and would later add its ready entry.
    EXPECT_EQ(j.back(), c.ending);
  } else {
    EXPECT_TRUE(w.Ads().Shown());
  }
  // The reward is journalled before closed, so it is looked for in the whole journal and not at
  // its end.
  EXPECT_EQ(std::count(j.begin(), j.end(), "primary.rewarded.rewarded"), c.rewarded ? 1 : 0);
  // Only the secondary reports through the callback given to Show. ShowOne subscribes to no
  // primary events, so `results` stays empty for those slots.
  if (IsSecondary(c.slot) && c.ending) {
    EXPECT_EQ(results, Names{c.ending});
  }
}

INSTANTIATE_TEST_SUITE_P(Ads, ShownAdControl, ::testing::ValuesIn(kControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdsControl, NothingToActOnWhenNothingShows) {
  AdsWorld w;
  EXPECT_FALSE(w.Ads().Shown());
  EXPECT_FALSE(w.Ads().CloseShownAd());
  EXPECT_FALSE(w.Ads().FinishShownAd());
  EXPECT_FALSE(w.Ads().SkipShownAd());
  EXPECT_FALSE(w.Ads().BlocksPointerInput());
}

TEST(AdsControl, ShownReportsTheTimerAndTheCloseButton) {
  AdsWorld w("ads.primary.interstitial.auto_close = false\nads.primary.interstitial.length_s = 2");
  std::unique_ptr<PrimaryInterstitialAd> keep;
  Names results;
  ShowOne(w, AdSlot::PrimaryInterstitial, keep, results);
  w.Seconds(1);
  auto shown = w.Ads().Shown();
  ASSERT_TRUE(shown);
  // 61 frames have counted: one in ShowOne and 60 here. The tolerance absorbs the rounding of
  // summed frame times.
  EXPECT_NEAR(shown->elapsedSeconds, 1 + 1.0 / 60, 1e-9);
  EXPECT_EQ(shown->lengthSeconds, 2);
  EXPECT_FALSE(shown->closeAvailable);
  EXPECT_TRUE(w.Ads().BlocksPointerInput());
  // This takes the viewing to 2 + 1/60 s, just past its length. With auto close off the ad stays
  // up, so its completed state can be read.
  w.Seconds(1);
  shown = w.Ads().Shown();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->completed);
  EXPECT_TRUE(shown->closeAvailable);
}

TEST(AdsControl, AScriptChangesARewardedOutcomeWhileTheVideoPlays) {
  AdsWorld w;
  std::unique_ptr<PrimaryInterstitialAd> keep;
  Names results;
  ShowOne(w, AdSlot::PrimaryRewarded, keep, results);
  std::string error;
  // The video is already playing, so this passes only if the outcome is read when the viewing ends
  // and not when Show is called.
  ASSERT_TRUE(w.Ads().SetPolicyValue("ads.primary.rewarded.outcome", std::string("skipped"), error)) << error;
  w.Seconds(6);
  const auto& j = w.Ads().Journal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "primary.rewarded.rewarded"), 0);
  EXPECT_EQ(j.back(), "primary.rewarded.closed");
}

}  // namespace
}  // namespace kr::test
