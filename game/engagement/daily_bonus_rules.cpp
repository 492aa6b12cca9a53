/*
 * Holds the date arithmetic and the reward rules of two separate daily bonuses, with no clock or
 * storage access: callers pass in today's date and the saved state. The pop-up bonus compares day
 * numbers and returns a new state. The calendar bonus changes its state in place, in two steps:
 * StartCalendarDay decides whether to pay, and FinishCalendarClaim must follow the claim before
 * another payment is possible.
 */
#include "game/engagement/daily_bonus_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace kickramp {

// Day 0 is 1970-01-01. Years are counted from March, so a leap day falls at the end: that date
// becomes year 1969, era 4, yoe 369, doy 306, and 584388 + 135080 - 719468 = 0.
std::int64_t CivilDayNumber(int year, int month, int day) {
  // Howard Hinnant's days_from_civil: exact for every Gregorian date.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The distance between two firsts of the month covers leap years without a table: February 2024
// gives 29.
int DaysInMonth(int year, int month) {
  if (month == 12) return 31;
  return static_cast<int>(CivilDayNumber(year, month + 1, 1) - CivilDayNumber(year, month, 1));
}

std::string DailyBonusDateText(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d 00:00:00", year, month, day);
  return buf;
}

// Text after the day is ignored, so the time part written by DailyBonusDateText is accepted.
std::optional<std::int64_t> ParseDailyBonusDate(std::string_view text) {
  int parts[3] = {0, 0, 0};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, parts[i]);
    if (ec != std::errc{} || next == p) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != '-') return std::nullopt;
      ++p;
    }
  }
  // The month is checked first because DaysInMonth needs one from 1 to 12. "2023-02-29" is refused
  // here.
  if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > DaysInMonth(parts[0], parts[1])) return std::nullopt;
  return CivilDayNumber(parts[0], parts[1], parts[2]);
}

// A streak of 3 becomes 4 only if the last day was yesterday and was claimed; a gap or an
// unclaimed day restarts it at 1. On the same day, or if the date moved back, the state stays as
// it is.
PopUpBonusState EvaluatePopUpBonus(std::optional<std::int64_t> lastDay, std::int64_t today, int streak,
                                   int claimed) {
  if (!lastDay) return {.available = true, .streak = 1, .claimed = 0};
  const std::int64_t d = today - *lastDay;
  if (d == 1 && claimed == 1) return {.available = true, .streak = streak + 1, .claimed = 0};
  if (d > 0) return {.available = true, .streak = 1, .claimed = 0};
  return {.available = claimed == 0, .streak = streak, .claimed = claimed};
}

int PopUpBonusCoins(int day) {
  static constexpr std::array<int, 6> kCoins = {500, 1000, 1500, 3000, 5000, 7500};
  if (day <= 0) return 0;
  // Day 6 and later share the last amount, so day 9 pays 7500.
  return kCoins[static_cast<std::size_t>(std::min(day, 6) - 1)];
}

std::string BonusCountdownText(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(seconds, 0);
  char buf[64];
  // Hours are not wrapped at a day: 90061 seconds shows 25:01:01.
  std::snprintf(buf, sizeof buf, "Bonus Ends in\n%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

namespace {

// The latest first-of-month of month `month` strictly before the first of today's month.
std::int64_t PreviousMonthStart(int month, CalendarDate today) {
  int year = month < today.month ? today.year : today.year - 1;
  return CivilDayNumber(year, month, 1);
}

}  // namespace

// DifferentDate is today's offset from the first bonus day, Previousvalue the offset expected
// next. Starting on the 10th and claiming gives 0 and then 1; the 11th matches and raises the
// count to 2, while coming back on the 13th gives 3 and restarts it at 1. A second call on a
// claimed day finds a smaller offset and pays nothing.
bool StartCalendarDay(CalendarState& s, CalendarDate today) {
  if (s.TempForMonth == 0) {
    s.MonthNumber = today.month;
    s.ValueToAdd = s.Previousvalue;
  }
  if (s.MonthNumber != today.month) {
    if (s.MonthNumber >= 1 && s.MonthNumber <= 12) {
      // Adds the length of the months passed, so offsets run on. From a start on 30 January, 1
      // February gives 1 - 30 + 31 = 2.
      const std::int64_t carried = CivilDayNumber(today.year, today.month, 1) - PreviousMonthStart(s.MonthNumber, today);
      s.ValueToAdd += static_cast<int>(carried);
    }
    s.MonthNumber = today.month;
  }
  // While nothing has been claimed, the starting day moves along with today.
  if (s.DifferentDate == 0 && s.Previousvalue == 0) s.TotalDays = today.day;
  s.DifferentDate = today.day - s.TotalDays + s.ValueToAdd;
  // A bonus already paid and not yet claimed is shown again, not paid again.
  if (s.CallTheDailyBonus == 1) return false;
  if (s.DifferentDate == s.Previousvalue) {
    s.CallTheDailyBonus = 1;
    s.CurrentDayCount += 1;
    return true;
  }
  if (s.Previousvalue < s.DifferentDate) {
    s.CurrentDayCount = 1;
    s.CallTheDailyBonus = 1;
    return true;
  }
  return false;
}

CalendarDayPay CalendarPayFor(int n) {
  switch (n) {
    case 1: return {100, false, 0, -389, 102, "100"};
    case 2: return {200, false, 1, -192, 102, "200"};
    case 3: return {300, false, 2, 5, 102, "300"};
    case 4: return {400, false, 3, -392, -166, "400"};
    case 5: return {500, false, 4, -191, -166, "500"};
    case 6: return {600, false, 5, 7, -166, nullptr};
    case 7: return {0, true, 6, 288, -52, nullptr};
    // Reached for 8 and above, and also for 0 and below, which gets zero and false.
    default: return {n >= 8 ? 700 : 0, n >= 8, n >= 8 ? 7 : 0, 288, -52, nullptr};
  }
}

CalendarClaimMark CalendarClaimFor(int n) {
  switch (n) {
    case 1: return {1, -399, 83, false};
    case 2: return {2, -195, 83, false};
    case 3: return {3, 2.5f, 83, false};
    case 4: return {4, -398, -182, false};
    case 5: return {5, -195, -182, false};
    case 6: return {6, 1.7f, -182, false};
    case 7: return {7, 288, -55, true};
    default: return {1, 288, -55, n >= 8};
  }
}

// Uses the offset from the latest StartCalendarDay, so a bonus claimed a day late still expects
// the day after the claim next.
void FinishCalendarClaim(CalendarState& s) {
  s.Previousvalue = s.DifferentDate + 1;
  s.TempForMonth = 1;
  s.CallTheDailyBonus = 0;
}

CalendarDate UtcDate(std::int64_t epochSeconds) {
  // Howard Hinnant's civil_from_days.
  std::int64_t z = (epochSeconds >= 0 ? epochSeconds : epochSeconds - 86399) / 86400 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Undoes the March-based count: mp 0 is March, and 10 and 11 are January and February of the
  // following year.
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

}  // namespace kickramp
