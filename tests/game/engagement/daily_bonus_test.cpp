/*
 * Checks two daily bonuses, a pop-up and a calendar scene, first through their plain rule
 * functions and then through components in a GameWorld. The pop-up rule works on day numbers and
 * returns a new state, while the calendar rule changes a CalendarState handed from visit to visit.
 * Tests that need a given date fix the clock before the load that should see it. The world's prefs
 * carry coins and streak from one menu load to the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/engagement/daily_bonus_rules.h"
#include "game/engagement/daily_bonus_script.h"
#include "game/engagement/daily_bonus_script1.h"
#include "game/engagement/daily_bonus_ui_handler.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

using test::GameWorld;

std::int64_t Day(int y, int m, int d) { return CivilDayNumber(y, m, d); }

// The outcome hangs on today minus last. At 1 a claimed streak grows and an unclaimed one
// restarts, so streak 2 becomes 3 or 1. At 2 it restarts even after a claim. At 0 or below the
// stored streak and claimed flag stay, so moving the clock back neither pays again nor costs the
// streak.
TEST(DailyBonusRulesTest, PopUpAvailabilityByDateDifference) {
  struct Case {
    const char* what;
    std::optional<std::int64_t> last;
    std::int64_t today;
    int streak, claimed;
    PopUpBonusState expected;
  };
  const std::vector<Case> cases = {
      {"first run", std::nullopt, Day(2026, 5, 3), 0, 0, {true, 1, 0}},
      {"same day, unclaimed", Day(2026, 5, 3), Day(2026, 5, 3), 2, 0, {true, 2, 0}},
      {"same day, claimed", Day(2026, 5, 3), Day(2026, 5, 3), 2, 1, {false, 2, 1}},
      {"next day after a claim", Day(2026, 5, 3), Day(2026, 5, 4), 2, 1, {true, 3, 0}},
      {"next day without a claim", Day(2026, 5, 3), Day(2026, 5, 4), 2, 0, {true, 1, 0}},
      {"a gap of two days", Day(2026, 5, 3), Day(2026, 5, 5), 4, 1, {true, 1, 0}},
      {"across the year", Day(2026, 12, 31), Day(2027, 1, 1), 5, 1, {true, 6, 0}},
      {"across a leap day", Day(2028, 2, 28), Day(2028, 2, 29), 1, 1, {true, 2, 0}},
      {"clock moved back, claimed", Day(2026, 5, 3), Day(2026, 5, 1), 3, 1, {false, 3, 1}},
      {"clock moved back, unclaimed", Day(2026, 5, 3), Day(2026, 5, 1), 3, 0, {true, 3, 0}},
  };
  for (const Case& c : cases) {
    const PopUpBonusState s = EvaluatePopUpBonus(c.last, c.today, c.streak, c.claimed);
    EXPECT_EQ(s.available, c.expected.available) << c.what;
    EXPECT_EQ(s.streak, c.expected.streak) << c.what;
    EXPECT_EQ(s.claimed, c.expected.claimed) << c.what;
  }
}

TEST(DailyBonusRulesTest, AmountsDatesAndCountdown) {
  // Day numbers below 1 pay nothing, and a streak past 6 keeps the amount of day 6, so day 9 still
  // gives 7500.
  const std::vector<std::pair<int, int>> coins = {{-1, 0}, {0, 0}, {1, 500}, {2, 1000}, {3, 1500},
                                                  {4, 3000}, {5, 5000}, {6, 7500}, {9, 7500}};
  for (auto [day, amount] : coins) EXPECT_EQ(PopUpBonusCoins(day), amount) << "day " << day;

  EXPECT_EQ(DailyBonusDateText(2026, 1, 9), "2026-01-09 00:00:00");
  EXPECT_EQ(ParseDailyBonusDate("2026-01-09 00:00:00"), Day(2026, 1, 9));
  // 2026-02-30 has the right layout but names no real day, so the parser has to check the day
  // against its month too.
  for (const char* bad : {"", "yesterday", "2026-13-01 00:00:00", "2026-02-30 00:00:00", "2026-01"})
    EXPECT_FALSE(ParseDailyBonusDate(bad)) << bad;
  EXPECT_EQ(Day(1970, 1, 1), 0);
  EXPECT_EQ(Day(2027, 1, 1) - Day(2026, 12, 31), 1);
  EXPECT_EQ(UtcDate(Day(2027, 3, 1) * 86400 + 3600).month, 3);

  EXPECT_EQ(BonusCountdownText(7 * 3600 + 5 * 60 + 9), "Bonus Ends in\n07:05:09");
  EXPECT_EQ(BonusCountdownText(-5), "Bonus Ends in\n00:00:00");
}

// Visits of the daily bonus scene: the date, then whether it paid and on which streak day; a claim
// follows each visit that pays unless `claim` is false.
struct Visit {
  CalendarDate date;
  bool pays;
  // Compared only while CallTheDailyBonus is 1 after the visit; otherwise the number in the table
  // is not read.
  int day;
  bool claim = true;
};

// One state goes through the whole list, so each row depends on the rows before it and their order
// matters. A failure message counts visits from 0.
void RunVisits(const char* what, const std::vector<Visit>& visits) {
  CalendarState s;
  for (std::size_t i = 0; i < visits.size(); ++i) {
    const Visit& v = visits[i];
    const bool paid = StartCalendarDay(s, v.date);
    EXPECT_EQ(paid, v.pays) << what << ", visit " << i;
    if (s.CallTheDailyBonus == 1) {
      EXPECT_EQ(s.CurrentDayCount, v.day) << what << ", visit " << i;
      if (v.claim) FinishCalendarClaim(s);
    }
  }
}

TEST(DailyBonusRulesTest, CalendarStreakAcrossDaysMonthsAndYears) {
  RunVisits("consecutive days", {{{2026, 5, 3}, true, 1}, {{2026, 5, 4}, true, 2}, {{2026, 5, 5}, true, 3}});
  RunVisits("same day after the claim", {{{2026, 5, 3}, true, 1}, {{2026, 5, 3}, false, 0}});
  RunVisits("a skipped day restarts", {{{2026, 5, 3}, true, 1}, {{2026, 5, 4}, true, 2}, {{2026, 5, 6}, true, 1}});
  RunVisits("month boundary", {{{2026, 1, 30}, true, 1}, {{2026, 1, 31}, true, 2}, {{2026, 2, 1}, true, 3},
                               {{2026, 2, 2}, true, 4}});
  // 31 January to 1 February continues a streak, but 15 January to 1 February restarts it, so
  // reaching day 1 of a new month is not enough by itself.
  RunVisits("month change after a gap", {{{2026, 1, 15}, true, 1}, {{2026, 2, 1}, true, 1}});
  RunVisits("year boundary", {{{2026, 12, 31}, true, 1}, {{2027, 1, 1}, true, 2}});
  RunVisits("clock moved back", {{{2026, 5, 10}, true, 1}, {{2026, 5, 8}, false, 0}, {{2026, 5, 11}, true, 2}});
  // Unlike the pop-up, the calendar keeps its streak over an unclaimed day: 3 May is left
  // unclaimed and 4 May is still day 2.
  RunVisits("a revisit before the claim pays nothing more",
            {{{2026, 5, 3}, true, 1, false}, {{2026, 5, 3}, false, 1}, {{2026, 5, 4}, true, 2}});
}

// The tested days up to 6 pay 100 times the day number, day 7 pays no coins but unlocks the
// vehicle, and days 8 and 12 both pay 700. Markers number one less than the day and stop at 7, and
// the claim position stays at the day 7 place from then on.
TEST(DailyBonusRulesTest, CalendarPaysAndPlacesEachDay) {
  struct Case {
    int n, coins;
    bool unlock;
    int markers;
    float x, y;
  };
  for (const Case& c : {Case{1, 100, false, 0, -389, 102}, Case{2, 200, false, 1, -192, 102},
                        Case{5, 500, false, 4, -191, -166}, Case{6, 600, false, 5, 7, -166},
                        Case{7, 0, true, 6, 288, -52}, Case{8, 700, true, 7, 288, -52}, Case{12, 700, true, 7, 288, -52}}) {
    const CalendarDayPay p = CalendarPayFor(c.n);
    EXPECT_EQ(p.coins, c.coins) << c.n;
    EXPECT_EQ(p.unlocksVehicle10, c.unlock) << c.n;
    EXPECT_EQ(p.markers, c.markers) << c.n;
    EXPECT_FLOAT_EQ(p.claimX, c.x) << c.n;
    EXPECT_FLOAT_EQ(p.claimY, c.y) << c.n;
  }
  EXPECT_EQ(CalendarClaimFor(3).mark, 3);
  EXPECT_FLOAT_EQ(CalendarClaimFor(3).x, 2.5f);
  EXPECT_TRUE(CalendarClaimFor(7).unlocksVehicle10);
  EXPECT_EQ(CalendarClaimFor(9).mark, 1);
}

class DailyBonusPopUpTest : public ::testing::Test {
 protected:
  void SetClock(const char* local) {
    std::int64_t t = 0;
    ASSERT_TRUE(kr::Clock::ParseLocal(local, t));
    w.E().GetClock().SetFixed(t);
  }
  // A menu load: the availability check and the pop-up with its six tiles and label.
  DailyBonusUIHandler* MenuLoad() {
    w.E().CreateObject("DailyBonus")->AddComponent<DailyBonusScript>();
    kr::Object* popup = w.E().CreateObject("Popup");
    auto* ui = popup->AddComponent<DailyBonusUIHandler>();
    tiles.clear();
    for (int i = 0; i < 6; ++i) {
      tiles.push_back(w.E().CreateObject("Tile" + std::to_string(i), popup));
      ui->_TodayButton.push_back(tiles.back());
    }
    ui->_ClaimBonusTimer = w.E().CreateObject("Label", popup)->AddComponent<kr::Text>();
    w.Frames(1);
    return ui;
  }
  // Returns the index of the single active tile, -1 when none is active and -2 for more than one.
  // With tiles 1 and 4 active, shown goes from -1 to 1 and then to -2, where it stays.
  int ShownTile() const {
    int shown = -1;
    for (int i = 0; i < 6; ++i)
      if (tiles[static_cast<std::size_t>(i)]->ActiveSelf()) shown = shown == -1 ? i : -2;
    return shown;
  }
  GameWorld w;
  std::vector<kr::Object*> tiles;
};

// Prefs link the two days: the first claim pays 500 for day 1 and the next day's claim pays 1000
// for day 2, which makes 1500. At 22:00 two hours remain until midnight, hence the 02:00:00
// countdown.
TEST_F(DailyBonusPopUpTest, FirstRunClaimThenNextDaysStreak) {
  SetClock("2026-05-03 22:00:00");
  DailyBonusUIHandler* ui = MenuLoad();
  EXPECT_TRUE(DailyBonusScript::isDailyBonusAvaliable);
  EXPECT_EQ(ShownTile(), 0);
  EXPECT_EQ(ui->_ClaimBonusTimer->text, "Bonus Ends in\n02:00:00");
  ui->OnClaimClick();
  ui->OnClaimClick();  // a second press while closing pays nothing
  EXPECT_EQ(StaticVariables::iTotalCoins(w.P()), 500);
  w.Frames(1);

  MenuLoad();  // same day: claimed, not offered, the label empties
  EXPECT_FALSE(DailyBonusScript::isDailyBonusAvaliable);

  SetClock("2026-05-04 09:00:00");
  ui = MenuLoad();
  EXPECT_TRUE(DailyBonusScript::isDailyBonusAvaliable);
  EXPECT_EQ(keys::CheckDailyBonusDays.Get(w.P()), 2);
  EXPECT_EQ(ShownTile(), 1);
  ui->CheckDailyBonus();
  EXPECT_EQ(StaticVariables::iTotalCoins(w.P()), 1500);

  // A streak beyond the six tiles has to show the last one, index 5. OnStart is run again so that
  // the pop-up picks up the changed pref.
  keys::CheckDailyBonusDays.Set(w.P(), 9);
  ui->OnStart();
  EXPECT_EQ(ShownTile(), 5);
}

TEST_F(DailyBonusPopUpTest, SameDayAfterClaimEmptiesTheLabel) {
  SetClock("2026-05-03 10:00:00");
  MenuLoad()->CheckDailyBonus();
  DailyBonusUIHandler* ui = MenuLoad();
  w.Frames(1);
  EXPECT_EQ(ui->_ClaimBonusTimer->text, "");
}

// The shipped page-state menu closes the pop-up through its page table 0.25 s after the close
// button.
TEST(DailyBonusMenuTest, CloseGoesThroughTheShippedMenusPageTable) {
  GameWorld w(true);
  ASSERT_TRUE(w.E().LoadSceneNow("MenuScene"));
  w.Seconds(3);
  kr::Object* page = w.E().FindByPath("/UI/DailyBonusPage");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->ActiveSelf()) << "a first visit offers the bonus";
  ASSERT_EQ(StaticVariables::mGameState, eGameState::Menu);
  auto* ui = page->GetComponent<DailyBonusUIHandler>();
  ui->OnCloseClick();
  EXPECT_TRUE(page->ActiveSelf()) << "the menu's row waits 0.25 s";
  w.Seconds(1);
  EXPECT_FALSE(page->ActiveSelf());
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Menu);
}

// With no menu in the world there is no page table to wait for, so the pop-up has to hide within
// the call, before another frame runs.
TEST_F(DailyBonusPopUpTest, WithoutAMenuWiredTheCloseButtonHidesThePopUp) {
  SetClock("2026-05-03 22:00:00");
  DailyBonusUIHandler* ui = MenuLoad();
  ui->OnCloseClick();
  EXPECT_FALSE(ui->GetObject().ActiveSelf());
}

TEST(DailyBonusSceneTest, FirstVisitPaysAndTheClaimRecordsTheDay) {
  GameWorld w;
  w.E().GetClock().SetFixed(CivilDayNumber(2026, 5, 3) * 86400 + 12 * 3600);
  kr::Object* page = w.E().CreateObject("Calendar");
  auto* cal = page->AddComponent<DailyBonusScript1>();
  kr::Object* claim = w.E().CreateObject("ClaimBtn", page);
  kr::Object* r1 = w.E().CreateObject("r1", page);
  r1->SetActive(false);
  cal->TodayClaimBtn = claim;
  cal->r1 = r1;
  w.Frames(1);
  // The coins for day 1 arrive on the first frame, before any claim. The total is still 100 at the
  // end, so the claim itself must add nothing.
  EXPECT_EQ(keys::TotalMoney.Get(w.P()), 100);
  EXPECT_EQ(keys::CanPlayDailyChallenge.Get(w.P()), 1);
  EXPECT_EQ(claim->LocalPosition().x, -389);
  EXPECT_EQ(claim->LocalPosition().y, 102);

  cal->DailyFunction("Other");
  EXPECT_FALSE(r1->ActiveSelf());
  cal->DailyFunction("ClaimBtn");
  EXPECT_TRUE(r1->ActiveSelf());
  // The press shows r1 at once but records the day later: Previousvalue is still 0 after one
  // second and 1 after two.
  w.Seconds(1.0);
  EXPECT_EQ(keys::Previousvalue.Get(w.P()), 0);
  w.Seconds(1.0);
  EXPECT_EQ(keys::Previousvalue.Get(w.P()), 1);
  EXPECT_EQ(keys::CallTheDailyBonus.Get(w.P()), 0);
  EXPECT_EQ(keys::TotalMoney.Get(w.P()), 100);
}

}  // namespace
}  // namespace kickramp
