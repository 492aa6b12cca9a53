// Rewarded videos and coin rewards: what each page that pays for a video does with every way a
// video can end, the delayed coin reward on game time, the coin-claim pop-up and a callback whose
// page has gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ad_manager_world.h"
#include "engine/ui/text.h"
#include "game/ads/coins_claim_pop_handler.h"
#include "game/ads/double_coins_video.h"
#include "game/engagement/watch_video_for_coins.h"
#include "game/flow/loading.h"
#include "game/garage/watch_video_upgrade_script.h"
#include "game/ui/ingame/in_game_ui_handler.h"
#include "game/ui/ingame/save_point_pop_up.h"

namespace kickramp {
namespace {

using test::AdManagerWorld;

// The ways a request can end. In the third the primary network has nothing to offer and the
// secondary one plays a video to its end.
enum class Ending { Completed, Skipped, NoFillThenSecondaryCompleted, BothFail };

// Gives the text for the failure trace. The switch has no default, so a compiler can warn when a
// new ending is not handled; the return after it only satisfies the function's signature.
const char* Name(Ending e) {
  switch (e) {
    case Ending::Completed: return "completed";
    case Ending::Skipped: return "skipped";
    case Ending::NoFillThenSecondaryCompleted: return "no fill, then the secondary completed";
    case Ending::BothFail: return "both fail";
  }
  return "";
}

// A later launch with the ad object started: rewarded rotation [2, 3], the secondary network
// started, the primary video requested, and the coin-claim pop-up on its own object. The networks
// fill or not as `ending` needs.
struct RewardWorld {
  // The fill policies are set first, because the video request near the end already depends on
  // them. The half second after that request gives the primary network time to load a video or
  // report no fill.
  explicit RewardWorld(Ending ending = Ending::Completed) {
    if (ending == Ending::NoFillThenSecondaryCompleted || ending == Ending::BothFail) Policy("primary.rewarded.policy", "no_fill");
    if (ending == Ending::BothFail) Policy("secondary.rewarded.policy", "no_fill");
    keys::SessionCount.Set(w.P(), 1);
    keys::IsGotWelcomeGift.Set(w.P(), true);
    m = w.AddAdObject();
    m->Config().RotationVideoAdsList = {2, 3};
    w.Frames(1);
    m->SetInitialAdIndex(true);
    kr::Object* pop = w.E().CreateObject("CoinsClaimPopUp");
    claim = pop->AddComponent<CoinsClaimPopHandler>();
    claim->PopUp = w.E().CreateObject("Panel", pop);
    claim->CloseBtn = w.E().CreateObject("Close", claim->PopUp.Get());
    claim->Desc = w.E().CreateObject("Desc", pop)->AddComponent<kr::Text>();
    claim->RewardDesc = w.E().CreateObject("Amount", pop)->AddComponent<kr::Text>();
    m->RequestRewardVideo();
    w.Seconds(0.5);
  }
  // A refused policy fails the test at once. Otherwise a mistyped key would leave the network
  // filling as usual, and the case would run a different ending from the one it names.
  void Policy(const std::string& key, const std::string& value) {
    std::string err;
    EXPECT_TRUE(w.Ads().SetPolicyValue(key, value, err)) << err;
  }
  // Ends what the request put on screen as `ending` says.
  void End(Ending ending) {
    // Two frames let the request reach the screen, including the step from the primary network to
    // the secondary. The three frames at the end let the result reach the caller before anything
    // is checked.
    w.Frames(2);
    switch (ending) {
      case Ending::Completed:
      case Ending::NoFillThenSecondaryCompleted: EXPECT_TRUE(w.Ads().FinishShownAd()) << "a video shows"; break;
      case Ending::Skipped: EXPECT_TRUE(w.Ads().SkipShownAd()) << "a video shows"; break;
      case Ending::BothFail: EXPECT_EQ(w.Shown(), "") << "nothing can show"; break;
    }
    w.Frames(3);
  }
  AdManagerWorld w;
  AdManager* m = nullptr;
  CoinsClaimPopHandler* claim = nullptr;
  kr::Object* subject = nullptr;  // what the caller under test changes when it pays
};

// A skipped video earns nothing, even though it was shown. Both completed endings earn the reward,
// whichever network played.
bool Rewarded(Ending e) { return e == Ending::Completed || e == Ending::NoFillThenSecondaryCompleted; }

// Each page that pays for a video: what it does to ask, and whether it paid.
struct Caller {
  const char* name;
  bool withCallback;  // it rewards the player itself (ShowRewardVideoWithCallback)
  std::function<void(RewardWorld&)> ask;
  std::function<bool(RewardWorld&)> paid;
};

// Each entry builds its own page, asks for the video as the player's tap would, and later reads
// from the page or the stored money whether it paid. An entry that needs its object again in the
// second step keeps it in subject.
const Caller kCallers[] = {
    {"the resume offer continues the level", true,
     [](RewardWorld& rw) {
       // LevelToLoad is static and keeps its value from one case to the next. Clearing it means
       // that a later match with the current scene can only come from this offer.
       Loading::LevelToLoad = "";
       kr::Object* page = rw.subject = rw.w.E().CreateObject("ResumeOffer");
       auto* offer = page->AddComponent<SavePointPopUp>();
       // A thousand seconds cannot run out in the few frames of a case, so the page never closes
       // by timeout. Any value below 1000 afterwards shows that the countdown is moving.
       offer->totalTime = offer->saveTime = 1000;
       rw.w.Frames(1);
       offer->ContinueGame();
     },
     [](RewardWorld& rw) {
       kr::Object* page = rw.subject;
       auto* offer = page->GetComponent<SavePointPopUp>();
       // Both outcomes are worked out separately and must differ. A page that closes without
       // reloading the level, or one that stops counting, therefore fails even where no payment is
       // expected.
       const bool counting = page->ActiveSelf() && offer->PopUpIsShowing() && offer->saveTime < 1000;
       const bool resumed = !page->ActiveSelf() && Loading::LevelToLoad == rw.w.E().CurrentSceneName();
       EXPECT_NE(counting, resumed) << "either the countdown runs on or the level reloads";
       return resumed;
     }},
    {"the results page doubles its coins", true,
     [](RewardWorld& rw) {
       kr::Object* results = rw.w.E().CreateObject("Results");
       results->SetActive(false);
       auto* handler = results->AddComponent<InGameUIHandler>();
       handler->_2XButton = rw.subject = rw.w.E().CreateObject("2X");
       auto* button = rw.w.E().CreateObject("2XButton")->AddComponent<DoubleCoinsVideo>();
       // The handler method is bound by its name as text, so renaming on2XSuccess breaks this link
       // without a compile error. The results page is inactive, and the call must still reach its
       // handler.
       button->onDoubleCoins.calls.push_back({handler, "on2XSuccess", {}});
       button->WatchVideoForDoubleCoins();
     },
     [](RewardWorld& rw) { return !rw.subject->ActiveSelf(); }},
    {"the showroom's upgrade offer closes", true,
     [](RewardWorld& rw) {
       kr::Object* o = rw.subject = rw.w.E().CreateObject("UpgradeOffer");
       auto* offer = o->AddComponent<Watchvideoupgradescript>();
       rw.w.Frames(1);
       offer->Open(Watchvideoupgradescript::Watchvideopopuptype::Sessionbased);
       offer->WatchvideoUpgradebuttonfunction();
     },
     [](RewardWorld& rw) { return !rw.subject->ActiveSelf(); }},
    {"free coins pay 200 and announce them", false,
     [](RewardWorld& rw) { rw.w.E().CreateObject("FreeCoins")->AddComponent<WatchVideoForCoins>()->WatchVideoForCoinsBtn(); },
     [](RewardWorld& rw) {
       const bool open = rw.claim->IsOpen();
       // The money starts at 0, so the pop-up has to be open exactly when the total is 200.
       // Opening without paying fails, and so does paying without opening.
       EXPECT_EQ(open, keys::TotalMoney.Get(rw.w.P()) == 200) << "the pop-up opens with the payment";
       if (open) {
         EXPECT_EQ(rw.claim->Desc->text, "Thank you for Watching!");
         EXPECT_EQ(rw.claim->RewardDesc->text, "Your reward 200 Coins");
       }
       return open;
     }},
};

TEST(RewardedVideos, EachCallerActsOnlyOnAVideoThatEarnedItsReward) {
  for (Ending e : {Ending::Completed, Ending::Skipped, Ending::NoFillThenSecondaryCompleted, Ending::BothFail}) {
    for (const Caller& c : kCallers) {
      SCOPED_TRACE(std::string(Name(e)) + ": " + c.name);
      // A fresh world for each pair of ending and caller, so neither coins nor a waiting callback
      // carry over to the next one.
      RewardWorld rw(e);
      c.ask(rw);
      rw.End(e);
      EXPECT_EQ(c.paid(rw), Rewarded(e));
      // A skipped video also uses up the callback. Free coins never set one, so for that caller
      // the event is empty under each ending.
      EXPECT_EQ(rw.m->RewardSuccessEvent != nullptr, c.withCallback && e == Ending::BothFail)
          << "a callback waits only while no video has ended";
    }
  }
}

TEST(RewardedVideos, TheRotationMovesOnWhetherOrNotAVideoPlayed) {
  RewardWorld rw(Ending::BothFail);
  std::vector<int> turns;
  for (int i = 0; i < 3; ++i) {
    // The position is read before each request. With two entries in the rotation it goes 0, 1 and
    // back to 0, although neither network fills.
    turns.push_back(rw.m->AdIndexAtVideoRAdsList);
    rw.m->ShowRewardVideo(10, AdManager::RewardType::Coins);
    rw.w.Frames(3);
  }
  EXPECT_EQ(turns, (std::vector<int>{0, 1, 0}));
  EXPECT_FALSE(rw.claim->IsOpen()) << "nothing played, nothing is paid";
}

TEST(RewardedVideos, ADefaultVideoOfAnotherKindPaysNothing) {
  for (AdManager::RewardType type : {AdManager::RewardType::DoubleCoins, AdManager::RewardType::Resume}) {
    RewardWorld rw;
    // The 300 coins are passed in on purpose: the video completes, yet for these two kinds the
    // amount must not be paid out.
    rw.m->ShowRewardVideo(300, type);
    rw.End(Ending::Completed);
    EXPECT_FALSE(rw.claim->IsOpen());
    EXPECT_EQ(keys::TotalMoney.Get(rw.w.P()), 0);
  }
}

TEST(RewardedVideos, ACallbackWhosePageHasGoneIsDropped) {
  RewardWorld rw;
  kr::Object* page = rw.w.E().CreateObject("Page");
  auto* owner = page->AddComponent<WatchVideoForCoins>();
  int calls = 0;
  rw.m->ShowRewardVideoWithCallback([&calls](bool) { ++calls; }, owner);
  // The page goes while the request is still open, and its component goes with it, so owner must
  // not be used after this line. The callback itself only touches a local counter, which makes a
  // wrong call visible without a crash.
  rw.w.E().Destroy(page);
  rw.End(Ending::Completed);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(rw.m->RewardSuccessEvent, nullptr);
  EXPECT_FALSE(rw.claim->IsOpen()) << "the dropped callback does not fall back to the default reward";
}

TEST(CoinRewards, AddCoinsWithDelayPaysOnceAfterItsDelayInGameTime) {
  RewardWorld rw;
  // The arguments are a delay of 2 s and 50 coins. Game time reaches 1.9 s, stands still for the 5
  // s at time scale 0, and then passes the delay at 2.1 s.
  rw.m->StartAddCoinsWithDelay(2, 50, AdManager::RewardDescType::Rating);
  rw.w.Seconds(1.9);
  EXPECT_FALSE(rw.claim->IsOpen());
  rw.w.E().SetTimeScale(0);
  rw.w.Seconds(5);
  EXPECT_FALSE(rw.claim->IsOpen()) << "the wait stalls while the game is paused";
  rw.w.E().SetTimeScale(1);
  rw.w.Seconds(0.2);
  EXPECT_TRUE(rw.claim->IsOpen());
  EXPECT_EQ(rw.claim->Desc->text, "Thank you for Rating!");
  EXPECT_EQ(rw.claim->RewardDesc->text, "Your reward 50 Coins");
  // Another five seconds, more than twice the delay, would show a repeated payment as 100.
  rw.w.Seconds(5);
  EXPECT_EQ(keys::TotalMoney.Get(rw.w.P()), 50) << "paid once";
}

TEST(CoinRewards, AddCoinsAnnouncesByKindAndReason) {
  struct Case {
    AdManager::RewardType type;
    AdManager::RewardDescType reason;
    bool opens;
    const char* desc;
  };
  using T = AdManager::RewardType;
  using D = AdManager::RewardDescType;
  // The opens column also decides the payment: 500 coins with the pop-up, none without it. Among
  // the coin rows, the notification reason empties the text, while the welcome gift reason leaves
  // the old text in place.
  const Case cases[] = {
      {T::WelcomeGift, D::WelcomeGift, false, "unchanged"},
      {T::WatchVideoAgain, D::WatchVideo, false, "unchanged"},
      {T::Coins, D::Sharing, true, "Thank you for Sharing!"},
      {T::Coins, D::Notification, true, ""},
      {T::Coins, D::WelcomeGift, true, "unchanged"},
  };
  for (const Case& c : cases) {
    RewardWorld rw;
    // The marker tells a text that was left alone from one that was set to nothing.
    rw.claim->Desc->SetText("unchanged");
    rw.m->AddCoins(500, c.reason, c.type);
    EXPECT_EQ(rw.claim->IsOpen(), c.opens);
    EXPECT_EQ(keys::TotalMoney.Get(rw.w.P()), c.opens ? 500 : 0);
    if (c.opens) {
      EXPECT_EQ(rw.claim->Desc->text, c.desc);
    }
  }
}

TEST(CoinRewards, TheCloseButtonGrowsInAfterTwoAndAHalfSeconds) {
  RewardWorld rw;
  rw.claim->Open(20, AdManager::RewardDescType::Other);
  rw.w.Seconds(2.4);
  EXPECT_FLOAT_EQ(rw.claim->CloseBtn->LocalScale().x, 0);
  // The total is now 3.1 s, so the growth that begins at 2.5 s has had 0.6 s to finish.
  rw.w.Seconds(0.7);
  EXPECT_NEAR(rw.claim->CloseBtn->LocalScale().x, 1, 1e-3);
}

TEST(CoinRewards, ASecondVideoFromThePopUpPaysItsAmountAndCloses) {
  RewardWorld rw;
  rw.m->RewardToWatchAnotherVideo = 75;
  // Opening the pop-up only announces the 20 coins and does not pay them. That is why the final
  // total is 75 and not 95.
  rw.claim->Open(20, AdManager::RewardDescType::WatchVideo);
  rw.claim->WatchVideoClick();
  rw.End(Ending::Completed);
  EXPECT_FALSE(rw.claim->IsOpen());
  EXPECT_EQ(keys::TotalMoney.Get(rw.w.P()), 75);
}

}  // namespace
}  // namespace kickramp
