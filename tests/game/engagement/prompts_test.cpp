/*
 * Checks when the rating, sharing, exit and social prompts open and what answering them leaves
 * behind. Tables cover the plain rule functions, and the other tests call the click methods of
 * components in a GameWorld. Results are read from the active flags of objects, from prefs, and
 * from the links and calls the host service records. The rating prompt also reports through a
 * static callback list, so listeners there have to be removed by whoever added them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/host/host.h"
#include "engine/input/input_service.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ad_manager.h"
#include "game/engagement/exit_pop_handler.h"
#include "game/ads/prompt_rules.h"
#include "game/engagement/rate_pop_handler.h"
#include "game/engagement/share_pop_handler.h"
#include "game/engagement/social_btns_controller.h"
#include "game/state/pref_keys.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

using test::GameWorld;

// Level 5 is in both lists, so the row with rated set falls through to sharing. The review value
// splits the rating levels between the two functions: at level 2 a 1 makes LevelCompletePrompt
// answer Rate, while a 0 makes it answer None and lets RatingRequestOpensPrompt say yes. Being
// offline blocks both, even at level 5.
TEST(PromptRulesTest, LevelsDecideWhichPromptOpens) {
  const std::vector<int> rate = {2, 5}, share = {3, 5};
  struct Case {
    const char* what;
    int level;
    bool online;
    int review;
    bool rated, shared;
    PromptKind lc;
    bool request;
  };
  for (const Case& c : {
           Case{"rating level, review on", 2, true, 1, false, false, PromptKind::Rate, false},
           Case{"rating level, review off", 2, true, 0, false, false, PromptKind::None, true},
           Case{"both levels, rated already", 5, true, 1, true, false, PromptKind::Share, false},
           Case{"sharing level", 3, true, 0, false, false, PromptKind::Share, false},
           Case{"sharing level, shared already", 3, true, 0, false, true, PromptKind::None, false},
           Case{"offline", 5, false, 1, false, false, PromptKind::None, false},
           Case{"no prompt level", 4, true, 1, false, false, PromptKind::None, false},
       }) {
    const PromptConditions p{c.level, c.online, c.review, c.rated, c.shared, rate, share};
    EXPECT_EQ(LevelCompletePrompt(p), c.lc) << c.what;
    EXPECT_EQ(RatingRequestOpensPrompt(p), c.request) << c.what;
  }
}

class RatePromptTest : public ::testing::Test {
 protected:
  RatePromptTest() {
    // The engine takes ownership of the host, so the raw pointer kept here is valid only as long
    // as the world w.
    host = w.E().AddService(std::make_unique<kr::Host>(w.E(), kr::HostOptions{true}));
    kr::Object* o = w.E().CreateObject("RatePopUp");
    rate = o->AddComponent<RatePopHandler>();
    rate->PopUp = w.E().CreateObject("Panel", o);
    for (int i = 0; i < 5; ++i) rate->FillStars.push_back(w.E().CreateObject("Star" + std::to_string(i), o));
    rate->RateBtn = w.E().CreateObject("Rate", o);
    rate->ThankYouBtn = w.E().CreateObject("Thanks", o);
    token = RatePopHandler::RateSuccessCallBack.Add([this] { ++answered; });
  }
  // The listener captures this and sits in a static list, so it would outlive the fixture and be
  // called on a dead object if it stayed. One test removes the token itself, so this second
  // removal has to be harmless.
  ~RatePromptTest() override { RatePopHandler::RateSuccessCallBack.Remove(token); }
  std::vector<bool> Stars() const {
    std::vector<bool> v;
    for (auto& s : rate->FillStars) v.push_back(s->ActiveSelf());
    return v;
  }
  GameWorld w;
  kr::Host* host = nullptr;
  RatePopHandler* rate = nullptr;
  int token = 0;
  int answered = 0;
};

TEST_F(RatePromptTest, StarsOfferRateOrThanks) {
  EXPECT_FALSE(rate->GetObject().ActiveSelf());
  rate->Open();
  EXPECT_TRUE(rate->GetObject().ActiveSelf());
  EXPECT_EQ(Stars(), std::vector<bool>(5, false));
  rate->StarClick(5);
  EXPECT_TRUE(rate->RateBtn->ActiveSelf());
  EXPECT_FALSE(rate->ThankYouBtn->ActiveSelf());
  // A lower choice after a higher one swaps the buttons but does not empty stars, so the fill
  // shows the highest click, not the latest.
  rate->StarClick(3);
  EXPECT_FALSE(rate->RateBtn->ActiveSelf());
  EXPECT_TRUE(rate->ThankYouBtn->ActiveSelf());
  EXPECT_EQ(Stars(), std::vector<bool>(5, true)) << "stars 4 and 5 stay filled";
}

TEST_F(RatePromptTest, ThanksMarksRatedWithoutTheStore) {
  rate->Open();
  rate->ThankYouClick();
  EXPECT_TRUE(keys::IsRated.Get(w.P()));
  EXPECT_TRUE(host->OpenedLinks().empty());
  EXPECT_EQ(answered, 1);
  EXPECT_FALSE(rate->GetObject().ActiveSelf());
}

TEST_F(RatePromptTest, RateOpensTheStorePage) {
  rate->Open();
  rate->StarClick(4);
  rate->RateClick();
  EXPECT_TRUE(keys::IsRated.Get(w.P()));
  ASSERT_EQ(host->OpenedLinks().size(), 1u);
  EXPECT_EQ(host->OpenedLinks()[0], "market://details?id=" + host->Facts().applicationId);
  EXPECT_EQ(answered, 1);
  RatePopHandler::RateSuccessCallBack.Remove(token);
  rate->Open();
  rate->ThankYouClick();
  EXPECT_EQ(answered, 1) << "a removed listener is not told";
}

TEST(RatePromptWithAdManagerTest, OpensThroughItsHookAndReportsTheAnswer) {
  GameWorld w;
  auto* ads = w.E().CreateObject("Ads")->AddComponent<AdManager>();
  kr::Object* o = w.E().CreateObject("RatePopUp");
  auto* rate = o->AddComponent<RatePopHandler>();
  int done = 0;
  // The callback runs within the call and the prompt stays closed, so a caller waiting for the
  // answer is not left hanging when no prompt is due.
  ads->ShowRatePopWithCallback(0, [&done] { ++done; });  // level 0 is no rating level: told at once
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(o->ActiveSelf());

  ads->ShowRatePopUp();
  EXPECT_TRUE(o->ActiveSelf());
  ads->RateSuccessEvent = [&done] { ++done; };
  rate->ThankYouClick();
  // One count comes from the immediate answer above and one from RateSuccessEvent. A total of 3
  // would mean the first callback had been kept and run again.
  EXPECT_EQ(done, 2) << "closing the prompt runs the callback the ad manager holds";
  EXPECT_FALSE(o->ActiveSelf());
}

TEST(SharePromptTest, CloseButtonGrowsInOnlyAfterTwoAndAHalfSeconds) {
  GameWorld w;
  kr::Object* o = w.E().CreateObject("SharePopUp");
  auto* share = o->AddComponent<SharePopHandler>();
  share->CloseBtn = w.E().CreateObject("Close", o);
  share->Open();
  // The two waits bracket the delay: at 2.4 s the scale is still 0, and at 3.4 s the growth has to
  // be finished, to within 0.001.
  w.Seconds(2.4);
  EXPECT_FLOAT_EQ(share->CloseBtn->LocalScale().x, 0);
  w.Seconds(1.0);
  EXPECT_NEAR(share->CloseBtn->LocalScale().x, 1, 1e-3);
  share->ShareClick();
  EXPECT_TRUE(keys::IsFBShared.Get(w.P()));
  EXPECT_FALSE(o->ActiveSelf());
}

TEST(ExitPromptTest, BackKeyTogglesThePopUpWhenOffline) {
  GameWorld w;
  auto* input = w.E().AddService(std::make_unique<kr::InputService>(w.E()));
  auto* host = w.E().AddService(std::make_unique<kr::Host>(w.E(), kr::HostOptions{true}));
  kr::Object* o = w.E().CreateObject("Exit");
  kr::Object* popup = w.E().CreateObject("ExitInNoNet", o);
  auto* exit = o->AddComponent<ExitPopHandler>();
  exit->ExitInNoNet = popup;
  // ExitInNoNet is assigned after AddComponent, so OnCreate is called by hand here to work with
  // the field set; the pop-up is hidden afterwards.
  exit->OnCreate();
  EXPECT_FALSE(popup->ActiveSelf());
  input->PressBack();
  w.Frames(1);
  EXPECT_TRUE(popup->ActiveSelf());
  w.Frames(1);
  EXPECT_TRUE(popup->ActiveSelf()) << "only a press toggles it";
  input->PressBack();
  w.Frames(1);
  EXPECT_FALSE(popup->ActiveSelf());
  // The third press opens the pop-up again, so that Yes is answered from an open prompt.
  input->PressBack();
  w.Frames(1);
  exit->YesClick();
  ASSERT_EQ(host->Calls().size(), 2u);
  EXPECT_EQ(host->Calls()[0].method, "moveTaskToBack");
  EXPECT_EQ(host->Calls()[1].method, "finish");
}

// The search starts at the stored position, skips followed networks and wraps after index 3; the
// next position is one past the button shown. From 1 with index 1 followed it shows 2 and stores
// 3. A result of 4 is allowed, since a start at 4 wraps to 0. With all four followed nothing is
// shown and the position stays.
TEST(SocialPanelTest, NextNetworkNotYetFollowed) {
  struct Case {
    std::array<bool, 4> followed;
    int position;
    std::optional<int> shown;
    int next;
  };
  for (const Case& c : {Case{{false, true, false, false}, 1, 2, 3}, Case{{false, false, false, false}, 4, 0, 1},
                        Case{{false, false, false, true}, 3, 0, 1}, Case{{true, true, true, true}, 2, std::nullopt, 2},
                        Case{{true, true, true, false}, 0, 3, 4}}) {
    const SocialChoice s = ChooseSocialButton(c.followed, c.position);
    EXPECT_EQ(s.shown, c.shown) << "from " << c.position;
    EXPECT_EQ(s.nextPosition, c.next) << "from " << c.position;
  }
}

TEST(SocialPanelTest, OpenShowsOneButtonAndStoresThePosition) {
  GameWorld w;
  kr::Object* panel = w.E().CreateObject("Social");
  panel->SetActive(false);
  auto* social = panel->AddComponent<SocialBtnsController>();
  kr::Object* buttons[4];
  for (int i = 0; i < 4; ++i) buttons[i] = w.E().CreateObject("Btn" + std::to_string(i), panel);
  social->FacebookBtn = buttons[0];
  social->YoutubeBtn = buttons[1];
  social->TwitterBtn = buttons[2];
  social->InstagramBtn = buttons[3];
  // Position 1 points at the YouTube button, which is already used, so the choice moves on to
  // index 2, the Twitter button, and 3 is stored for the next opening.
  keys::YoutubeUsed.Set(w.P(), true);
  keys::ScocialBtnType.Set(w.P(), 1);
  social->Open();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(keys::ScocialBtnType.Get(w.P()), 3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->ActiveSelf(), i == 2) << i;
}

}  // namespace
}  // namespace kickramp
