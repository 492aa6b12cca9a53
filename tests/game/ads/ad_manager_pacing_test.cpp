// AdManager, interstitials: the pacing of ShowAd (first launch, start session, gap), the network
// each code of the rotation calls, and RequestAd putting a load off by half the remaining gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_manager_world.h"

namespace kickramp {
namespace {

using test::AdManagerWorld;

// One launch with one or two ShowAd calls at given game times. The current launch number is
// earlierLaunches + 1, and that is what startFrom is compared with: 1 earlier launch and a start
// of 3 is launch 2, too early, while 2 earlier launches reach it.
struct PacingCase {
  const char* name;
  int earlierLaunches;  // "SessionCount" before this run
  int startFrom;        // AdsStartFromSession
  double firstAt;       // game seconds of the first ShowAd
  double secondAt;      // of a second one, or < 0 for none
  int turnsUsed;        // rotation turns spent in all
};

// The gap cases rest on a 90 s gap: a first call at 0.5 s and a second at 10.5 s are only 10 s
// apart, so one turn is spent, while a second call at 91 s comes 90.5 s later and spends another.
TEST(AdManagerPacing, ShowAdSpendsATurnOnlyWhenThePacingAllows) {
  const PacingCase cases[] = {
      {"first launch, within the start delay", 0, 0, 30, -1, 0},
      {"first launch, after the start delay", 0, 0, 61, -1, 1},
      {"later launch, at once", 1, 0, 0.5, -1, 1},
      {"second event 10 s later finds the gap running", 1, 0, 0.5, 10.5, 1},
      {"second event after the gap", 1, 0, 0.5, 91, 2},
      {"launch before the start session", 1, 3, 0.5, -1, 0},
      {"the start session itself", 2, 3, 0.5, -1, 1},
  };
  for (const PacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdManagerWorld w;
    // Must be stored before the ad object is added, because the manager reads the count as it
    // starts and adds one for this launch.
    keys::SessionCount.Set(w.P(), c.earlierLaunches);
    AdManager* m = w.AddAdObject(false);
    w.Frames(1);
    ASSERT_EQ(m->SessionCount, c.earlierLaunches + 1);
    m->Config().AdsStartFromSession = c.startFrom;
    // Three entries, though no case spends more than two turns, so the index never wraps and can
    // be read directly as the number of turns spent.
    m->Config().RotationAdsList = {1, 1, 1};
    // The case times are absolute game seconds, so the time already used by the start-up frame is
    // taken off the wait.
    w.Seconds(c.firstAt - w.Now());
    m->ShowAd();
    if (c.secondAt >= 0) {
      w.Seconds(c.secondAt - w.Now());
      m->ShowAd();
    }
    EXPECT_EQ(m->AdIndexAtRAdsList, c.turnsUsed);
    if (c.turnsUsed > 0) {
      // The recorded time is that of the last call that spent a turn; a call refused by the pacing
      // leaves it alone. The tolerance allows for waiting in whole frames.
      EXPECT_NEAR(m->Config().LastAdShownTime, c.turnsUsed == 1 ? c.firstAt : c.secondAt, 0.05);
    }
  }
}

// Five turns over four codes: codes 1 and 4 show no network ad, 2 shows the primary interstitial
// and 3 the secondary one. The index moves on even when nothing shows, and wraps from 3 to 0, so
// the fifth turn is code 1 again.
TEST(AdManagerRotation, EachCodeCallsItsNetworkAndEveryTurnMovesTheRotationOn) {
  AdManagerWorld w;
  keys::SessionCount.Set(w.P(), 1);
  AdManager* m = w.AddAdObject();
  w.Frames(1);
  m->Config().RotationAdsList = {1, 2, 3, 4};
  m->SetInitialAdIndex(true);  // code 3 is in the rotation: the secondary network starts
  AllAdsHandler* ads = AllAdsHandler::instance.Get();
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->IsEnableSecondaryInterstitial);
  EXPECT_TRUE(ads->IsEnableSecondaryReward) << "the built-in rewarded rotation [1, 2, 3] has it too";

  const std::vector<std::string> shown{"", "primary.interstitial", "secondary.interstitial", "", ""};
  const std::vector<int> next{1, 2, 3, 0, 1};
  for (std::size_t turn = 0; turn < shown.size(); ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    ads->RequestPrimaryInterstitial();
    w.Seconds(0.3);
    // Puts the last turn 1000 s back, well beyond the gap; otherwise the pacing would refuse the
    // turns after the first, which follow within a second or so.
    m->Config().LastAdShownTime = static_cast<float>(w.Now() - 1000);
    m->ShowAd();
    w.Frames(1);
    EXPECT_EQ(w.Shown(), shown[turn]);
    EXPECT_EQ(m->AdIndexAtRAdsList, next[turn]);
    if (!w.Shown().empty()) {
      // The ad has to be finished before the next turn, which expects to start with nothing on
      // screen.
      ASSERT_TRUE(w.Ads().FinishShownAd());
    }
    w.Frames(2);
  }
}

TEST(AdManagerRotation, AdvancingWrapsAndAnEmptyListStaysAtZero) {
  AdManagerWorld w;
  AdManager* m = w.AddAdObject(false);
  w.Frames(1);
  m->Config().RotationVideoAdsList = {2, 3};
  // With two entries the index goes 0, 1 and back to 0.
  m->setNextVideoAdIndex();
  EXPECT_EQ(m->AdIndexAtVideoRAdsList, 1);
  m->setNextVideoAdIndex();
  EXPECT_EQ(m->AdIndexAtVideoRAdsList, 0);
  m->Config().GameAdsVidoLinkList.clear();
  m->setNextGameAdIndex();
  EXPECT_EQ(m->GameAdIndex, 0);
  m->Config().RotationAdsList.clear();
  m->ShowAd();
  EXPECT_EQ(m->AdIndexAtRAdsList, 0);
  EXPECT_LT(m->Config().LastAdShownTime, 0) << "an empty rotation spends no turn";
}

TEST(AdManagerRequest, ALoadDuringTheGapIsPutOffByHalfTheRemainingGap) {
  AdManagerWorld w;
  keys::SessionCount.Set(w.P(), 1);
  AdManager* m = w.AddAdObject();
  w.Frames(1);
  // After the first turn the index stands on code 2, the one that loads the primary interstitial,
  // so PrimaryInterstitial tells whether the put-off load has run.
  m->Config().RotationAdsList = {1, 2};
  m->ShowAd();  // turn 0 (code 1): nothing shows, the gap restarts
  ASSERT_EQ(m->AdIndexAtRAdsList, 1);
  AllAdsHandler* ads = AllAdsHandler::instance.Get();
  w.Seconds(30);
  m->RequestAd();
  EXPECT_TRUE(m->IsInvoking(&AdManager::RequestAdWithDelay));
  // A second request replaces the pending one rather than adding to it.
  m->RequestAd();
  w.Seconds(29.8);
  EXPECT_EQ(ads->PrimaryInterstitial, nullptr) << "(90 - 30) x 0.5 = 30 s have not passed";
  // 29.8 + 0.4 = 30.2 s after the request, just past the 30 s delay.
  w.Seconds(0.4);
  EXPECT_NE(ads->PrimaryInterstitial, nullptr);
  EXPECT_FALSE(m->IsInvoking(&AdManager::RequestAdWithDelay));
}

TEST(AdManagerRequest, AGameAdTurnFetchesItsVideoOnlyWhenTheListNamesOne) {
  AdManagerWorld w;
  keys::SessionCount.Set(w.P(), 1);
  AdManager* m = w.AddAdObject();
  w.Frames(1);
  int fetches = 0;
  m->Hooks.LoadGameAd = [&] { ++fetches; };
  m->Config().RotationAdsList = {5};
  // Called directly, so neither the connection and session checks of RequestAd nor its delay play
  // a part.
  m->RequestAdWithDelay();
  EXPECT_EQ(fetches, 0) << "no game ad configured";
  m->Config().GameAdsVidoLinkList = {"file:///videos/game_ad_1.mp4"};
  m->RequestAdWithDelay();
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(AllAdsHandler::instance->PrimaryInterstitial, nullptr) << "a game-ad turn loads no interstitial";
}

TEST(AdManagerRequest, NothingIsRequestedOfflineOrBeforeTheStartSession) {
  AdManagerWorld w;
  keys::SessionCount.Set(w.P(), 1);
  AdManager* m = w.AddAdObject();
  w.Frames(1);
  // Code 2 is the current turn, so a request that got through would be seen in
  // PrimaryInterstitial.
  m->Config().RotationAdsList = {2};
  AllAdsHandler* ads = AllAdsHandler::instance.Get();

  w.N().SetReachabilityOverride(kr::Reachability::None);
  m->RequestAd();
  EXPECT_FALSE(m->IsInvoking(&AdManager::RequestAdWithDelay));
  EXPECT_EQ(ads->PrimaryInterstitial, nullptr);

  w.N().SetReachabilityOverride(kr::Reachability::CarrierData);
  m->Config().AdsStartFromSession = 3;
  m->RequestAd();
  EXPECT_EQ(ads->PrimaryInterstitial, nullptr) << "launch 2 of a game whose ads start on launch 3";
  m->Config().AdsStartFromSession = 2;
  m->RequestAd();
  // No turn has been spent in this run, so no gap is running and the load starts within the call,
  // without a frame in between.
  EXPECT_NE(ads->PrimaryInterstitial, nullptr);
}

}  // namespace
}  // namespace kickramp
