// AllAdsHandler, interstitial side: the primary interstitial's life from request to close, the
// fallbacks between the networks and the game ad, the guard against a second secondary show, and
// the game ad's local video.
#include "game/ads/all_ads_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_wrapper_world.h"
#include "game/ads/game_ad_controller.h"
#include "game/state/pref_keys.h"

namespace kickramp {
namespace {

using test::AdsWrapperWorld;
using S = std::string;

// Drives the wrapper's interstitial calls against the simulated networks and judges them by three
// things: the slot on screen, the journal of network events and the wrapper's own flags. The usual
// order is to add the wrapper, set the policies, start the loads, wait 0.5 s (30 frames, well past
// the 0.1 s latency), show, and run a frame or two so results arrive. Policies come before the
// loads they are meant to steer. Two tables carry the fallback rules, one for the networks and one
// for the game ad's local video.
TEST(AllAdsHandlerStart, InitialisesThePrimaryClientAndTakesTheSharedVideoWithoutLoading) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  ASSERT_EQ(AllAdsHandler::instance.Get(), ads);
  EXPECT_EQ(ads->PrimaryRewardedVideo, &w.Ads().Primary().RewardedVideo());
  EXPECT_EQ(ads->PrimaryRewardedVideo->OnAdClosed.HandlerCount(), 1u);
  w.Seconds(1);
  // The whole journal is compared, so a load started by the wrapper on its own within that second
  // would fail the test.
  EXPECT_EQ(w.Ads().Journal(), (std::vector<S>{"primary.initialized"}));
  EXPECT_EQ(ads->PrimaryInterstitial, nullptr);

  // The shared video outlives the component: its handlers must go with it.
  w.E().Destroy(&ads->GetObject());
  w.Frames(1);
  // The counts are read through the network because ads no longer points to a live component here.
  EXPECT_EQ(w.Ads().Primary().RewardedVideo().OnAdClosed.HandlerCount(), 0u);
  EXPECT_EQ(w.Ads().Primary().RewardedVideo().OnAdRewarded.HandlerCount(), 0u);
  EXPECT_EQ(AllAdsHandler::instance.Get(), nullptr);
}

TEST(AllAdsHandlerInterstitial, LivesFromItsRequestUntilItIsClosed) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  ads->RequestPrimaryInterstitial();
  // A borrowed pointer: the wrapper owns the ad and drops it on close, so first must not be used
  // after that point.
  kr::PrimaryInterstitialAd* first = ads->PrimaryInterstitial.get();
  ASSERT_NE(first, nullptr);
  w.Seconds(0.5);
  ASSERT_TRUE(first->IsLoaded());

  // A loaded one is kept: no second object, no second load.
  ads->RequestPrimaryInterstitial();
  EXPECT_EQ(ads->PrimaryInterstitial.get(), first);
  w.Seconds(0.5);
  EXPECT_EQ(w.Journaled("primary.interstitial.loaded"), 1);

  ads->ShowPrimaryInterstitial();
  w.Frames(1);
  EXPECT_EQ(w.Shown(), "primary.interstitial");
  ASSERT_TRUE(w.Ads().FinishShownAd());
  w.Frames(1);
  EXPECT_EQ(w.Journaled("primary.interstitial.closed"), 1);
  // The empty pointer is what lets the next request build and load a new ad, taking the loaded
  // count below from 1 to 2.
  EXPECT_EQ(ads->PrimaryInterstitial, nullptr);

  ads->RequestPrimaryInterstitial();
  w.Seconds(0.5);
  ASSERT_NE(ads->PrimaryInterstitial, nullptr);
  EXPECT_TRUE(ads->PrimaryInterstitial->IsLoaded());
  EXPECT_EQ(w.Journaled("primary.interstitial.loaded"), 2);
}

TEST(AllAdsHandlerInterstitial, AFailedLoadDropsTheObjectAndLogsTheMessage) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  w.Policy("primary.interstitial.policy", S("no_fill"));
  ads->RequestPrimaryInterstitial();
  w.Seconds(0.5);
  // A failed ad that stayed in place would be mistaken for one already requested and would block
  // the next attempt.
  EXPECT_EQ(ads->PrimaryInterstitial, nullptr);
  EXPECT_TRUE(w.Logged("primary interstitial failed to load: No fill"));

  // The next request starts afresh.
  w.Policy("primary.interstitial.policy", S("fill"));
  ads->RequestPrimaryInterstitial();
  w.Seconds(0.5);
  ASSERT_NE(ads->PrimaryInterstitial, nullptr);
  EXPECT_TRUE(ads->PrimaryInterstitial->IsLoaded());
}

// --- which network shows an interstitial turn ---

enum class Turn { Primary, Secondary, GameAdWithoutFile };

// One row gives what each network has ready, whose turn it is and what must end up on screen. The
// strings may be empty but not null, since they are turned into std::string.
struct FallbackCase {
  const char* name;
  Turn turn;
  bool primaryLoaded;
  bool secondaryEnabled;  // code 3 in the interstitial rotation
  const char* secondaryOutcome;  // "" : no ad ready; else its policy outcome
  const char* shown;             // what is on screen afterwards, "" for nothing
};

// GoogleTest finds this by overload and prints the row's name in a failure instead of its raw
// bytes.
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class InterstitialFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(InterstitialFallback, ShowsWhatTheNetworksHaveReady) {
  const FallbackCase& c = GetParam();
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  ads->IsEnableSecondaryInterstitial = c.secondaryEnabled;
  // An empty outcome means the load itself finds no ad. Any other value leaves the load to succeed
  // and decides how the show ends, so "failed" is an ad that is ready but breaks when shown.
  if (std::string(c.secondaryOutcome).empty()) {
    w.Policy("secondary.interstitial.policy", S("no_fill"));
  } else {
    w.Policy("secondary.interstitial.outcome", S(c.secondaryOutcome));
  }
  w.Policy("primary.interstitial.policy", S(c.primaryLoaded ? "fill" : "no_fill"));
  // Initialising starts the secondary network's loads, with no separate request, so its policy has
  // to be set by now.
  ads->InitSecondaryNetwork();
  ads->RequestPrimaryInterstitial();
  w.Seconds(0.5);

  switch (c.turn) {
    case Turn::Primary: ads->ShowPrimaryInterstitial(); break;
    case Turn::Secondary: ads->ShowSecondaryAd(); break;
    case Turn::GameAdWithoutFile: ads->ShowGameAd(); break;
  }
  // The frames give a failed secondary show time to report back and the primary ad time to take
  // its place.
  w.Frames(2);
  EXPECT_EQ(w.Shown(), c.shown);
  // The flag may be set only while the secondary ad is up. In SecondaryFailsPrimaryLoaded the show
  // sets it, and the failure must clear it before the primary ad appears.
  EXPECT_FALSE(ads->IsSecondaryAdRequested && w.Shown() != "secondary.interstitial")
      << "the secondary flag must follow what is on screen";
}

const FallbackCase kFallbackCases[] = {
    {"PrimaryLoaded", Turn::Primary, true, true, "completed", "primary.interstitial"},
    {"PrimaryMissingSecondaryInRotation", Turn::Primary, false, true, "completed", "secondary.interstitial"},
    {"PrimaryMissingSecondaryNotInRotation", Turn::Primary, false, false, "completed", ""},
    {"PrimaryMissingSecondaryNotReady", Turn::Primary, false, true, "", ""},
    {"SecondaryReady", Turn::Secondary, false, false, "completed", "secondary.interstitial"},
    // Only a show that fails hands over; one that is not ready shows nothing.
    {"SecondaryNotReadyPrimaryLoaded", Turn::Secondary, true, true, "", ""},
    {"SecondaryFailsPrimaryLoaded", Turn::Secondary, true, true, "failed", "primary.interstitial"},
    {"SecondaryFailsNothingElse", Turn::Secondary, false, true, "failed", ""},
    {"GameAdMissingPrimaryLoaded", Turn::GameAdWithoutFile, true, true, "completed", "primary.interstitial"},
    {"GameAdMissingSecondaryStandsIn", Turn::GameAdWithoutFile, false, true, "completed", "secondary.interstitial"},
    {"GameAdMissingNoSecondary", Turn::GameAdWithoutFile, false, false, "completed", ""},
};

// The row names become parts of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialFallback, ::testing::ValuesIn(kFallbackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AllAdsHandlerInterstitial, ASecondaryInterstitialOnScreenBlocksASecondShowUntilItsResult) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  ads->InitSecondaryNetwork();
  w.Seconds(0.5);
  ads->ShowSecondaryAd();
  // The flag is set inside the call, before any frame runs, which is why the second call right
  // below is already blocked.
  EXPECT_TRUE(ads->IsSecondaryAdRequested);
  ads->ShowSecondaryAd();
  w.Frames(2);
  EXPECT_EQ(w.Journaled("secondary.interstitial.started"), 1);
  EXPECT_EQ(w.Journaled("secondary.interstitial.failed"), 0) << "the second show must not reach the network";
  EXPECT_TRUE(ads->IsSecondaryAdRequested);

  ASSERT_TRUE(w.Ads().FinishShownAd());
  w.Frames(1);
  EXPECT_EQ(w.Journaled("secondary.interstitial.finished"), 1);
  EXPECT_FALSE(ads->IsSecondaryAdRequested);
}

// --- the game ad ---

struct GameAdCase {
  const char* name;
  const char* storedName;  // under "GameVideoFileName_2"; "" : none stored
  const char* fileOnDisk;  // written into the data folder; "" : none
  bool videoController;
  bool plays;
};

void PrintTo(const GameAdCase& c, std::ostream* os) { *os << c.name; }

// Each row varies the stored name, the file and the video callback. The primary interstitial is
// loaded in every row, so a fallback has something to show.
class GameAdTurn : public ::testing::TestWithParam<GameAdCase> {};

TEST_P(GameAdTurn, PlaysItsLocalVideoOrFallsBackToTheInterstitial) {
  const GameAdCase& c = GetParam();
  AdsWrapperWorld w;
  kr::Object* pageObject = w.E().CreateObject("GameAdPage");
  auto* page = pageObject->AddComponent<GameAdController>();
  // The index counts from 0 and the stored names from 1, so index 1 reads entry 2.
  page->CurrentGameAdIndex = 1;
  AllAdsHandler* ads = w.AddWrapper();
  std::vector<std::string> clips;
  int advanced = 0;
  if (c.videoController) ads->Callbacks.Start_VideoClip = [&](const std::string& path) { clips.push_back(path); };
  ads->Callbacks.setNextGameAdIndex = [&] { ++advanced; };
  // Testing the first character skips the write for "", which leaves the key absent rather than
  // stored as empty text.
  if (*c.storedName) keys::GameVideoFileName.Set(w.P(), 2, c.storedName);
  if (*c.fileOnDisk) w.WriteDataFile(c.fileOnDisk);
  ads->RequestPrimaryInterstitial();
  w.Seconds(0.5);

  ads->ShowGameAd();
  w.Frames(2);
  if (c.plays) {
    EXPECT_EQ(clips, (std::vector<std::string>{w.DataDir() + "/" + c.storedName}));
    // The index moves on only when a clip was started; a turn that falls back leaves it for the
    // next try.
    EXPECT_EQ(advanced, 1);
    EXPECT_EQ(w.Shown(), "");
  } else {
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(advanced, 0);
    EXPECT_EQ(w.Shown(), "primary.interstitial");
  }
}

// Only the exact stored name counts: in OtherEntrysFileOnly the name is GameAd2.MP4 while the
// folder holds GameAd1.MP4, so the interstitial shows.
const GameAdCase kGameAdCases[] = {
    {"FilePresent", "GameAd2.MP4", "GameAd2.MP4", true, true},
    {"FileMissing", "GameAd2.MP4", "", true, false},
    {"NothingStored", "", "GameAd2.MP4", true, false},
    {"OtherEntrysFileOnly", "GameAd2.MP4", "GameAd1.MP4", true, false},
    // A stored name that leaves the data folder is never opened, even when it names a file.
    {"NameLeavesTheDataFolder", "../data/GameAd2.MP4", "GameAd2.MP4", true, false},
    {"NoVideoController", "GameAd2.MP4", "GameAd2.MP4", false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, GameAdTurn, ::testing::ValuesIn(kGameAdCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AllAdsHandlerInterstitial, AGameAdTurnWithoutItsPageFallsBack) {
  AdsWrapperWorld w;
  AllAdsHandler* ads = w.AddWrapper();
  bool played = false;
  ads->Callbacks.Start_VideoClip = [&](const std::string&) { played = true; };
  keys::GameVideoFileName.Set(w.P(), 1, "GameAd1.MP4");
  w.WriteDataFile("GameAd1.MP4");
  ads->RequestPrimaryInterstitial();
  w.Seconds(0.5);
  // The name, the file and the callback are all in place, so the missing page is the only cause
  // left for the fallback. This also checks that no page from an earlier test is still registered.
  ASSERT_EQ(GameAdController::Instance.Get(), nullptr);
  ads->ShowGameAd();
  w.Frames(2);
  EXPECT_FALSE(played);
  EXPECT_EQ(w.Shown(), "primary.interstitial");
}

}  // namespace
}  // namespace kickramp
