/*
 * Runs the bonus calendar from ints kept in the prefs. OnCreate fixes the UTC date and OnStart
 * calls GiveDailyBonus, which lets StartCalendarDay update the state, saves it, and then either
 * pays and lays out the day or leaves for the menu. A press on the claim button reaches
 * DailyFunction, which shows the marks and schedules ClaimBtnAction to record the claim. Coins are
 * added at page start, not at the press, and the steps hand the state on through the prefs.
 */
#include "game/engagement/daily_bonus_script1.h"

#include <array>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/engagement/daily_rewards.h"
#include "game/flow/loading.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

KR_REGISTER_COMPONENT(DailyBonusScript1) {
  KR_FIELD(DayilyBonusText).Required();
  t.Property("currentdate", &DailyBonusScript1::CurrentDateValue, &DailyBonusScript1::SetCurrentDateValue);
  KR_FIELDS(TodayClaimBtn, RightMarkObj, Particle, r1, r2, r3, r4, r5, r6, r7, b0, B2, B3, B4, B5, B6, B7,
            HowManyDays, differentDate);
  KR_OPS(GiveDailyBonus, DailyFunction, ClaimBtnAction);
}

namespace {

// Puts a calendar element at (x, y) on the calendar. An element that was never laid out (hidden
// until now, or moved before the page's first layout) would be put back at its authored place by
// that first layout; laid out first, the layout keeps the move.
void PlaceOnCalendar(const kr::Ref<kr::Object>& element, float x, float y) {
  kr::Object* o = element.Get();
  if (!o) return;
  if (auto* rt = o->GetComponent<kr::RectTransform>()) rt->EnsureLayout();
  o->SetLocalPosition({x, y, 0});
}

CalendarState ReadCalendar(const kr::Prefs& p) {
  // The values are matched by position, so they must follow the member order of CalendarState; all
  // are ints, and a swapped pair would still compile.
  return {keys::TempForMonth.Get(p),   keys::MonthNumber.Get(p),   keys::ValueToAdd.Get(p),
          keys::TotalDays.Get(p),      keys::DifferentDate.Get(p), keys::Previousvalue.Get(p),
          keys::CallTheDailyBonus.Get(p), keys::CurrentDayCount.Get(p)};
}

void WriteCalendar(kr::Prefs& p, const CalendarState& s) {
  keys::TempForMonth.Set(p, s.TempForMonth);
  keys::MonthNumber.Set(p, s.MonthNumber);
  keys::ValueToAdd.Set(p, s.ValueToAdd);
  keys::TotalDays.Set(p, s.TotalDays);
  keys::DifferentDate.Set(p, s.DifferentDate);
  keys::Previousvalue.Set(p, s.Previousvalue);
  keys::CallTheDailyBonus.Set(p, s.CallTheDailyBonus);
  keys::CurrentDayCount.Set(p, s.CurrentDayCount);
}

}  // namespace

void DailyBonusScript1::OnCreate() { currentdate = UtcDate(GetEngine().GetClock().Now()); }

void DailyBonusScript1::OnStart() {
  // Read before GiveDailyBonus writes the calendar back, so it counts from Previousvalue as stored
  // before this page start: 2 gives 3.
  HowManyDays = keys::Previousvalue.Get(PlayerPrefs(GetEngine())) + 1;
  GiveDailyBonus();
}

void DailyBonusScript1::GiveDailyBonus() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  CalendarState s = ReadCalendar(prefs);
  const bool pay = StartCalendarDay(s, currentdate);
  // Saved before the branches below, so the updated state is kept on the path that leaves the
  // scene as well.
  WriteCalendar(prefs, s);
  differentDate = s.DifferentDate;

  // CallTheDailyBonus decides whether the page stays, `pay` only whether something is credited. On
  // a revisit before the claim the first is set and the second false, so the calendar is laid out
  // without a second payment.
  if (s.CallTheDailyBonus == 0) {
    Log().Info("daily bonus scene: nothing due today");
    if (dailyrewards::instance) {
      dailyrewards::instance->loadscene();
    } else {
      Loading::Load(GetEngine(), "MenuPage");
    }
    return;
  }

  const CalendarDayPay day = CalendarPayFor(s.CurrentDayCount);
  if (pay) {
    if (day.coins > 0) keys::TotalMoney.Set(prefs, keys::TotalMoney.Get(prefs) + day.coins);
    if (day.unlocksVehicle10) keys::DinoUnlocked.Set(prefs, 10, true);
    keys::CanPlayDailyChallenge.Set(prefs, 1);
    Log().Info("daily bonus scene: day " + std::to_string(s.CurrentDayCount) + ", paid " + std::to_string(day.coins));
  }
  if (day.text && DayilyBonusText) DayilyBonusText->SetText(day.text);
  // The order is the one CalendarDayPay::markers counts in: 3 shows b0, B2 and B3. The count must
  // not exceed the seven entries here.
  const std::array<const kr::Ref<kr::Object>*, 7> markers = {&b0, &B2, &B3, &B4, &B5, &B6, &B7};
  for (int i = 0; i < day.markers; ++i) PageSet::Show(*markers[static_cast<std::size_t>(i)], true);
  PlaceOnCalendar(TodayClaimBtn, day.claimX, day.claimY);
}

void DailyBonusScript1::DailyFunction(std::string Button) {
  if (Button != "ClaimBtn") return;
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // ClaimBtnAction clears CallTheDailyBonus only after the delay, so until then claim_pending_ is
  // what stops a second press from scheduling another claim.
  if (keys::CallTheDailyBonus.Get(prefs) != 1 || claim_pending_) return;
  claim_pending_ = true;
  const int n = keys::CurrentDayCount.Get(prefs);
  Log().Info("daily bonus scene: claimed day " + std::to_string(n));
  PageSet::Show(RightMarkObj, true);
  const CalendarClaimMark mark = CalendarClaimFor(n);
  const std::array<const kr::Ref<kr::Object>*, 7> marks = {&r1, &r2, &r3, &r4, &r5, &r6, &r7};
  // The mark number is 1-based and must lie in 1 to 7: mark 1 is r1 at index 0.
  PageSet::Show(*marks[static_cast<std::size_t>(mark.mark - 1)], true);
  PlaceOnCalendar(RightMarkObj, mark.x, mark.y);
  if (mark.unlocksVehicle10) keys::DinoUnlocked.Set(prefs, 10, true);
  PageSet::Show(Particle, true);
  Invoke(&DailyBonusScript1::ClaimBtnAction, kClaimDelaySeconds);
}

void DailyBonusScript1::ClaimBtnAction() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // Works on the prefs as they stand after the delay, not on a copy taken at the press.
  CalendarState s = ReadCalendar(prefs);
  FinishCalendarClaim(s);
  WriteCalendar(prefs, s);
  claim_pending_ = false;
}

}  // namespace kickramp
