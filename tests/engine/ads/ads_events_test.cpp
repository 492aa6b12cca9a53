// Events of the simulated networks: their order for fill, no fill, rewarded and skipped viewings,
// their timing in real seconds, delivery on the main loop only, and ad objects that are destroyed
// by their own handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ads_world.h"

namespace kr::test {
namespace {

using Names = std::vector<std::string>;

// One scripted run and its two records. `journal` also holds events that the drive functions
// subscribe no handler to, such as initialized and ready, so it can be longer than `seen`. Empty
// `settings` leave every policy at its default.
struct OrderCase {
  const char* name;
  const char* settings;
  // Drives the network the way the game does; `seen` collects what the handlers receive.
  std::function<void(AdsWorld&, Names& seen)> drive;
  Names journal;  // every delivered event, in order (a secondary placement loads again after a showing)
  Names seen;     // what the game's handlers and callbacks received, in order
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Loads an interstitial and shows it once the load has had time to finish.
void DriveInterstitial(AdsWorld& w, Names& seen) {
  w.Primary().Initialize("app");
  auto ad = w.Primary().NewInterstitial("interstitial-unit");
  Record(*ad, seen);
  ad->LoadAd({});
  w.Seconds(1);
  // In the no-fill case this Show meets an ad that did not load. The expected lists have nothing
  // after failed_to_load, so a primary Show without a loaded ad is silent, while a secondary one
  // reports failed.
  ad->Show();
  // `ad` is destroyed on return, and a destroyed ad hears nothing more. Six seconds outlast the 5
  // s length, so closed still arrives in time.
  w.Seconds(6);
}

void DriveRewarded(AdsWorld& w, Names& seen) {
  w.Primary().Initialize("app");
  PrimaryRewardedVideo& video = w.Primary().RewardedVideo();
  Record(video, seen);
  video.LoadAd({}, "rewarded-unit");
  w.Seconds(1);
  video.Show();
  w.Seconds(6);
}

// An empty `placement` selects the Show overload without a name, which plays the interstitial
// slot. `slot` is only the prefix for the recorded result, so it has to match the placement that
// is shown.
void DriveSecondary(const std::string& placement, const std::string& slot, AdsWorld& w, Names& seen) {
  w.Secondary().Initialize("1234567");
  w.Seconds(1);
  if (placement.empty()) {
    w.Secondary().Show(RecordResult(slot, seen));
  } else {
    w.Secondary().Show(placement, RecordResult(slot, seen));
  }
  w.Seconds(6);
}

// Initialising the secondary loads both placements, so the rewarded ready entry also appears in
// the interstitial rows. The last ready or no_fill in a secondary row is the placement trying
// again after the showing or the failed one. A skipped rewarded video differs from a completed one
// only by the missing rewarded entry, which otherwise comes before closed.
const OrderCase kOrderCases[] = {
    {"PrimaryInterstitialFill", "", DriveInterstitial,
     {"primary.initialized", "primary.interstitial.loaded", "primary.interstitial.opening", "primary.interstitial.closed"},
     {"primary.interstitial.loaded", "primary.interstitial.opening", "primary.interstitial.closed"}},
    {"PrimaryInterstitialNoFill", "ads.primary.interstitial.policy = 'no_fill'", DriveInterstitial,
     {"primary.initialized", "primary.interstitial.failed_to_load"},
     {"primary.interstitial.failed_to_load"}},
    {"PrimaryRewardedCompleted", "", DriveRewarded,
     {"primary.initialized", "primary.rewarded.loaded", "primary.rewarded.opening", "primary.rewarded.started",
      "primary.rewarded.rewarded", "primary.rewarded.closed"},
     {"primary.rewarded.loaded", "primary.rewarded.opening", "primary.rewarded.started", "primary.rewarded.rewarded",
      "primary.rewarded.closed"}},
    {"PrimaryRewardedSkipped", "ads.primary.rewarded.outcome = 'skipped'", DriveRewarded,
     {"primary.initialized", "primary.rewarded.loaded", "primary.rewarded.opening", "primary.rewarded.started",
      "primary.rewarded.closed"},
     {"primary.rewarded.loaded", "primary.rewarded.opening", "primary.rewarded.started", "primary.rewarded.closed"}},
    {"PrimaryRewardedNoFill", "ads.primary.rewarded.policy = 'no_fill'", DriveRewarded,
     {"primary.initialized", "primary.rewarded.failed_to_load"},
     {"primary.rewarded.failed_to_load"}},
    {"SecondaryDefaultPlacementFinished", "",
     [](AdsWorld& w, Names& seen) { DriveSecondary("", "secondary.interstitial", w, seen); },
     {"secondary.initialized", "secondary.interstitial.ready", "secondary.rewarded.ready", "secondary.interstitial.started",
      "secondary.interstitial.finished", "secondary.interstitial.ready"},
     {"secondary.interstitial.finished"}},
    {"SecondaryRewardedFinished", "",
     [](AdsWorld& w, Names& seen) { DriveSecondary("rewardedVideo", "secondary.rewarded", w, seen); },
     {"secondary.initialized", "secondary.interstitial.ready", "secondary.rewarded.ready", "secondary.rewarded.started",
      "secondary.rewarded.finished", "secondary.rewarded.ready"},
     {"secondary.rewarded.finished"}},
    {"SecondaryRewardedSkipped", "ads.secondary.rewarded.outcome = 'skipped'",
     [](AdsWorld& w, Names& seen) { DriveSecondary("rewardedVideo", "secondary.rewarded", w, seen); },
     {"secondary.initialized", "secondary.interstitial.ready", "secondary.rewarded.ready", "secondary.rewarded.started",
      "secondary.rewarded.skipped", "secondary.rewarded.ready"},
     {"secondary.rewarded.skipped"}},
    {"SecondaryNoFill", "ads.secondary.interstitial.policy = 'no_fill'",
     [](AdsWorld& w, Names& seen) { DriveSecondary("", "secondary.interstitial", w, seen); },
     {"secondary.initialized", "secondary.interstitial.no_fill", "secondary.rewarded.ready", "secondary.interstitial.failed",
      "secondary.interstitial.no_fill"},
     {"secondary.interstitial.failed"}},
};

class EventOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EventOrder, ArriveInTheDocumentedOrder) {
  const OrderCase& c = GetParam();
  AdsWorld w(c.settings);
  Names seen;
  c.drive(w, seen);
  // Comparing whole lists also catches an extra, repeated or swapped event, which a search for
  // single names would let through.
  EXPECT_EQ(w.Ads().Journal(), c.journal);
  EXPECT_EQ(seen, c.seen);
  EXPECT_FALSE(w.Ads().Shown());
}

INSTANTIATE_TEST_SUITE_P(Ads, EventOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdsEvents, NothingFiresInsideTheCallThatCausedIt) {
  // A latency of 0 is the case where a load could most easily complete inside LoadAd. It still has
  // to wait for the next frame, so a handler can't run before the caller has finished its own
  // setup.
  AdsWorld w("ads.primary.interstitial.latency_s = 0\nads.secondary.interstitial.policy = 'no_fill'");
  Names seen;
  w.Primary().Initialize("app");
  auto ad = w.Primary().NewInterstitial("unit");
  Record(*ad, seen);
  ad->LoadAd({});
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(ad->IsLoaded());
  w.Frames(1);
  ASSERT_EQ(seen, Names{"primary.interstitial.loaded"});
  EXPECT_TRUE(ad->IsLoaded());
  ad->Show();
  // The count is still 1, the loaded event: Show has returned and opening is yet to come.
  EXPECT_EQ(seen.size(), 1u);
  w.Frames(1);
  EXPECT_EQ(seen.back(), "primary.interstitial.opening");

  // A show that cannot happen reports failed on the main loop too, not from inside Show.
  Names results;
  // Nothing is ready to show here: the secondary network has not been initialised in this world
  // and its interstitial is set to no fill.
  w.Secondary().Show(RecordResult("secondary.interstitial", results));
  EXPECT_TRUE(results.empty());
  w.Frames(1);
  EXPECT_EQ(results, Names{"secondary.interstitial.failed"});
}

TEST(AdsEvents, LoadsAndViewingsCountRealSecondsWhateverTheTimeScale) {
  AdsWorld w("ads.primary.rewarded.latency_s = 0.5\nads.primary.rewarded.length_s = 2");
  // At scale 0 game time stands still, so a latency or length counted in scaled time would not run
  // out and the checks below would fail.
  w.E().SetTimeScale(0);  // the game pauses while an ad shows
  w.Primary().Initialize("app");
  PrimaryRewardedVideo& video = w.Primary().RewardedVideo();
  Names seen;
  Record(video, seen);
  video.LoadAd({}, "unit");
  // A latency of 0.5 s is 30 frames at 60 a second: the load is still open after 29 and done on
  // the 30th.
  w.Frames(29);
  EXPECT_FALSE(video.IsLoaded());
  w.Frames(1);
  EXPECT_TRUE(video.IsLoaded());

  video.Show();
  // A length of 2 s is 120 frames, and the first frame after Show already counts, so 119 frames
  // leave the video one short of its end.
  w.Frames(119);
  ASSERT_TRUE(w.Ads().Shown());
  EXPECT_NEAR(w.Ads().Shown()->elapsedSeconds, 119.0 / 60.0, 1e-9);
  EXPECT_EQ(seen.back(), "primary.rewarded.started");
  // Frame 120 ends the video and, with auto close on, closes it too. The last event before it was
  // started, so rewarded and closed both arrive within this one frame.
  w.Frames(1);
  EXPECT_FALSE(w.Ads().Shown());
  EXPECT_EQ(seen.back(), "primary.rewarded.closed");
}

TEST(AdsEvents, GameHandlersMayDestroyAndReplaceTheInterstitialFromItsOwnEvents) {
  // The game's pattern: on failed to load and on closed the object is destroyed and forgotten;
  // the next request makes a new one.
  AdsWorld w("ads.primary.interstitial.length_s = 0.1");
  w.Primary().Initialize("app");
  std::unique_ptr<PrimaryInterstitialAd> ad;
  int made = 0;
  // The closed handler calls `request` again, so it needs a name that exists before the lambda
  // does; a std::function captured by reference gives it one.
  std::function<void()> request = [&] {
    ad = w.Primary().NewInterstitial("unit");
    ++made;
    ad->OnAdLoaded += [&] { ad->Show(); };
    // reset destroys the object whose event is being raised, and the handler then goes on to read
    // `made` and `request`. Raising an event therefore has to keep the running handler alive
    // without its owner, and must not touch the ad afterwards.
    ad->OnAdClosed += [&] {
      ad->Destroy();
      ad.reset();
      // The limit ends the chain: the first close requests a second ad, the second close finds
      // `made` at 2 and leaves `ad` null.
      if (made < 2) request();
    };
    ad->LoadAd({});
  };
  request();
  // Two loads and two viewings of 0.1 s fit well within three seconds.
  w.Seconds(3);
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(ad);
  EXPECT_EQ(std::count(w.Ads().Journal().begin(), w.Ads().Journal().end(), "primary.interstitial.closed"), 2);
}

TEST(AdsEvents, ADroppedOrDestroyedObjectHearsNothingMore) {
  AdsWorld w;
  w.Primary().Initialize("app");
  Names seen;
  auto dropped = w.Primary().NewInterstitial("unit");
  Record(*dropped, seen);
  dropped->LoadAd({});
  // Both ways of giving up an ad are tried while its load is pending: here the object itself goes,
  // below the banner is told to Destroy but its object lives on. No frame has run yet, so neither
  // load can have been delivered.
  dropped.reset();
  auto banner = w.Primary().NewBannerView("banner", AdSize::Banner(), AdPosition::Top);
  Record(*banner, seen);
  banner->LoadAd({});
  banner->Destroy();
  w.Seconds(1);
  EXPECT_TRUE(seen.empty());
  // The abandoned loads leave no trace in the journal either, so they are cancelled and not merely
  // unheard.
  EXPECT_EQ(w.Ads().Journal(), Names{"primary.initialized"});
  EXPECT_TRUE(w.Ads().VisibleBanners().empty());
}

TEST(AdsEvents, TheRewardedVideoIsOneSharedObjectThatReloadsFromItsClosedHandler) {
  AdsWorld w("ads.primary.rewarded.length_s = 0.5\nads.primary.rewarded.reward_amount = 25\n"
             "ads.primary.rewarded.reward_type = 'coins'");
  w.Primary().Initialize("app");
  PrimaryRewardedVideo& video = w.Primary().RewardedVideo();
  EXPECT_EQ(&video, &w.Primary().RewardedVideo());
  std::vector<Reward> rewards;
  int closed = 0;
  video.OnAdRewarded += [&](const Reward& r) { rewards.push_back(r); };
  video.OnAdClosed += [&] {
    ++closed;
    // The handler loads into the very object whose closed event is being raised, so the finished
    // viewing must be cleared before the event goes out, or it would wipe the new load.
    w.Primary().RewardedVideo().LoadAd({}, "unit");  // the next video, as the game asks for it
  };
  // The first and second loads are shown at once, with `closed` at 0 and 1. The second close
  // starts a third load, which finds `closed` at 2 and stays loaded, and this ends the loop.
  video.OnAdLoaded += [&] {
    if (closed < 2) video.Show();
  };
  video.LoadAd({}, "unit");
  w.Seconds(4);
  EXPECT_EQ(closed, 2);
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].type, "coins");
  EXPECT_EQ(rewards[0].amount, 25);
  EXPECT_TRUE(video.IsLoaded());  // the third load, not shown
}

// Each reason is brought about alone: a policy without fill, a missing Initialize, and an empty
// unit id on an initialised network. The exact one-element comparison also shows that a failed
// load reports once.
TEST(AdsEvents, LoadFailuresCarryTheirReason) {
  struct Case {
    const char* settings;
    bool initialise;
    const char* unit;
    const char* message;
  };
  const Case cases[] = {
      {"ads.primary.interstitial.policy = 'no_fill'", true, "unit", "No fill"},
      {"", false, "unit", "the primary network is not initialised"},
      {"", true, "", "no ad unit id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    AdsWorld w(c.settings);
    if (c.initialise) w.Primary().Initialize("app");
    auto ad = w.Primary().NewInterstitial(c.unit);
    std::vector<std::string> messages;
    ad->OnAdFailedToLoad += [&](const AdFailedToLoadArgs& a) { messages.push_back(a.message); };
    ad->LoadAd({});
    w.Seconds(1);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_FALSE(ad->IsLoaded());
  }
}

TEST(AdsEvents, OnlyOneFullScreenAdAtATime) {
  AdsWorld w;
  w.Primary().Initialize("app");
  w.Secondary().Initialize("1234567");
  auto ad = w.Primary().NewInterstitial("unit");
  w.Primary().RewardedVideo().LoadAd({}, "unit");
  ad->LoadAd({});
  w.Seconds(1);
  ad->Show();
  // No frame separates the three Show calls, so the first one has to claim the screen before its
  // opening event is delivered.
  w.Primary().RewardedVideo().Show();
  Names results;
  w.Secondary().Show(RecordResult("secondary.interstitial", results));
  w.Frames(1);
  ASSERT_TRUE(w.Ads().Shown());
  EXPECT_EQ(w.Ads().Shown()->slot, AdSlot::PrimaryInterstitial);
  EXPECT_TRUE(w.Primary().RewardedVideo().IsLoaded());  // refused, still there for later
  EXPECT_EQ(results, Names{"secondary.interstitial.failed"});
  // Like the rewarded video, the secondary placement keeps its loaded ad when a showing is
  // refused.
  EXPECT_TRUE(w.Secondary().IsReady());
}

}  // namespace
}  // namespace kr::test
