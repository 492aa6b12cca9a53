/*
 * Checks what happens around a player's return: reminders being scheduled, the reward page opened
 * from one, the first-run welcome page and the coin label. The reminder tests start a new
 * Notifynow for each simulated launch, while the scheduler and prefs live on in the world, so what
 * one start leaves pending is what the next one finds. The welcome and label tests call the
 * handlers directly and read back prefs, active flags and text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/host/host.h"
#include "engine/host/notification_scheduler.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/engagement/notification_reward_handler.h"
#include "game/engagement/notifynow.h"
#include "game/engagement/update_coin_count.h"
#include "game/engagement/welcome_page_handler.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

using test::GameWorld;

class ReminderTest : public ::testing::Test {
 protected:
  ReminderTest() {
    kr::Engine& e = w.E();
    scheduler = e.AddService(
        std::make_unique<kr::NotificationScheduler>(kr::NotificationDatabasePath(e.GetPaths().data), e.GetClock(), e.Log()));
    e.AddService(std::make_unique<kr::Host>(e, kr::HostOptions{true}));
    kr::Object* page = e.CreateObject("RewardPage");
    reward = page->AddComponent<NotificationRewardHandler>();
  }
  // Acts as one launch of the game with the given number of texts. It can be called repeatedly in
  // a test, as the scheduler is shared and keeps its entries between calls.
  void Start(int texts) {
    auto* n = w.E().CreateObject("Notifications")->AddComponent<Notifynow>();
    n->Allnotificaiontexts.clear();
    for (int i = 0; i < texts; ++i) n->Allnotificaiontexts.push_back("text " + std::to_string(i));
    n->OnCreate();  // the scene sets the texts before the component is created
  }
  GameWorld w;
  kr::NotificationScheduler* scheduler = nullptr;
  NotificationRewardHandler* reward = nullptr;
};

TEST_F(ReminderTest, EveryEntryAtItsDelayWithItsKind) {
  Start(14);
  const auto& s = scheduler->Scheduled();
  ASSERT_EQ(s.size(), 14u);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const kr::LocalNotification& n = s[i].notification;
    EXPECT_DOUBLE_EQ(n.delaySeconds, Notifynow::kTimerHours[i] * 3600.0) << i;
    // The first two reminders, indexes 0 and 1, carry the data that later opens the reward page;
    // the rest are plain ones.
    EXPECT_EQ(n.data, i <= 1 ? "Reward" : "General") << i;
    EXPECT_EQ(n.message, " text " + std::to_string(i));
    EXPECT_EQ(n.vibrationPattern, (std::vector<int>{500, 500, 500, 500, 500, 500}));
    EXPECT_EQ(n.importance, kr::NotificationImportance::Max);
    EXPECT_EQ(n.largeIcon, "app_icon");
  }
  EXPECT_EQ(s.front().notification.delaySeconds, 24 * 3600.0);
  EXPECT_EQ(s.back().notification.delaySeconds, 696 * 3600.0);

  Start(3);  // the next start cancels what was pending; more texts than delays are never scheduled
  EXPECT_EQ(scheduler->Scheduled().size(), 3u);
  Start(20);
  EXPECT_EQ(scheduler->Scheduled().size(), 14u);
  Start(0);
  EXPECT_TRUE(scheduler->Scheduled().empty());
}

TEST_F(ReminderTest, StartIndexAndTheStopSwitch) {
  // The index skips entries without shifting the delays: starting at 12 leaves entries 12 and 13,
  // and the first of them keeps its own 648 hours instead of beginning again at 24.
  keys::Notificationtimerindex.Set(w.P(), 12);
  Start(14);
  ASSERT_EQ(scheduler->Scheduled().size(), 2u);
  EXPECT_EQ(scheduler->Scheduled()[0].notification.delaySeconds, 648 * 3600.0);

  keys::Stopnotification.Set(w.P(), 1);
  // With the index back at 0, a start that ignored the switch would leave 14 entries, so the 2
  // still pending prove that it neither cancelled nor added.
  keys::Notificationtimerindex.Set(w.P(), 0);
  Start(14);
  EXPECT_EQ(scheduler->Scheduled().size(), 2u) << "nothing cancelled, nothing added";
}

// The page depends on the data of the notification that opened the game, with nullopt for a normal
// launch. The stop switch ends scheduling but not the reward, so Reward with stop 1 still opens
// it. The page appears between 1.5 and 2.5 seconds after the start.
TEST_F(ReminderTest, RewardPopUpOnlyWhenOpenedFromARewardReminder) {
  struct Case {
    std::optional<std::string> openedFrom;
    int stop;
    bool popUp;
  };
  for (const Case& c : {Case{"Reward", 0, true}, Case{"Reward", 1, true}, Case{"General", 0, false},
                        Case{std::nullopt, 0, false}}) {
    // The page may still be open from the previous row, which would hide a missing or early
    // pop-up.
    reward->GetObject().SetActive(false);
    scheduler->SetOpenedFrom(c.openedFrom);
    keys::Stopnotification.Set(w.P(), c.stop);
    Start(14);
    w.Seconds(1.5);
    EXPECT_FALSE(reward->GetObject().ActiveSelf());
    w.Seconds(1.0);
    EXPECT_EQ(reward->GetObject().ActiveSelf(), c.popUp) << c.openedFrom.value_or("none") << " stop " << c.stop;
  }
}

TEST(ReminderTemplateTest, TheShippedMessagesScheduleEveryDelay) {
  GameWorld w(true);
  kr::Engine& e = w.E();
  auto* scheduler = e.AddService(
      std::make_unique<kr::NotificationScheduler>(kr::NotificationDatabasePath(e.GetPaths().data), e.GetClock(), e.Log()));
  // The scheduler has to be registered before this call, because the template schedules while it
  // is being instantiated; no frame runs before the count is checked.
  ASSERT_NE(e.Instantiate("templates/engagement/notifications.json"), nullptr);
  ASSERT_EQ(scheduler->Scheduled().size(), 14u);
  EXPECT_EQ(scheduler->Scheduled().back().notification.delaySeconds, 696 * 3600.0);
}

TEST(WelcomePageTest, ShownUntilTheTermsAreAccepted) {
  GameWorld w;
  kr::Object* page = w.E().CreateObject("WelcomePage");
  auto* welcome = page->AddComponent<WelcomePageHandler>();
  auto* claim = w.E().CreateObject("Claim", page)->AddComponent<kr::Button>();
  welcome->ClaimBtn = claim;
  EXPECT_FALSE(page->ActiveSelf());
  ASSERT_TRUE(WelcomePageHandler::ShouldShow(w.E()));

  welcome->Open();
  EXPECT_TRUE(welcome->IsShowing());
  welcome->claimBtnClick();
  EXPECT_FALSE(claim->interactable);
  EXPECT_TRUE(welcome->IsShowing()) << "a claim alone brings the page back";
  // Exists is asked instead of Get, so the test also fails if the claim stores the key as false.
  // Accepting the terms is the step that writes it and ends the first run.
  EXPECT_FALSE(keys::IsGotWelcomeGift.Exists(w.P()));

  welcome->Acceptbuttonclicked();
  EXPECT_FALSE(welcome->IsShowing());
  EXPECT_EQ(keys::IsGotWelcomeGift.Get(w.P()), true);
  EXPECT_FALSE(WelcomePageHandler::ShouldShow(w.E()));
}

TEST(WelcomePageTest, CloseTheAppGoesThroughTheHostActivity) {
  GameWorld w;
  auto* host = w.E().AddService(std::make_unique<kr::Host>(w.E(), kr::HostOptions{true}));
  auto* welcome = w.E().CreateObject("WelcomePage")->AddComponent<WelcomePageHandler>();
  // The terms are not accepted on this path, so the next launch has to show the page again.
  welcome->Closeappclicked();
  ASSERT_EQ(host->Calls().size(), 2u);
  EXPECT_EQ(host->Calls()[0].method, "moveTaskToBack");
  EXPECT_EQ(host->Calls()[1].method, "finish");
  EXPECT_TRUE(WelcomePageHandler::ShouldShow(w.E())) << "closing the app does not end the first run";
}

TEST(CoinLabelTest, FollowsTheBalanceOnTheNextFrame) {
  GameWorld w;
  kr::Object* o = w.E().CreateObject("Coins");
  auto* label = o->AddComponent<kr::Text>();
  // The placeholder differs from 0, so reading "0" after one frame proves that the component wrote
  // the label.
  label->text = "authored";
  o->AddComponent<UpdateCoinCount>()->_CoinText = label;
  w.Frames(1);
  EXPECT_EQ(label->text, "0");
  StaticVariables::iTotalCoins(w.P(), 750);
  w.Frames(1);
  EXPECT_EQ(label->text, "750");
}

}  // namespace
}  // namespace kickramp
