// The date rules of both daily bonuses, apart from the components that show them, so every rule
// can be checked against a table of dates. Dates are local calendar dates from the engine's Clock;
// nothing here reads a clock itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kickramp {

// Days since 1970-01-01 of a proleptic Gregorian date (negative before it).
std::int64_t CivilDayNumber(int year, int month, int day);
int DaysInMonth(int year, int month);

// The text stored under "CheckDailyBonus": the date at midnight, "YYYY-MM-DD 00:00:00".
std::string DailyBonusDateText(int year, int month, int day);
// The day number of such a text; nothing when it does not parse (a damaged or foreign value).
std::optional<std::int64_t> ParseDailyBonusDate(std::string_view text);

// --- the menu's pop-up mechanism ---

struct PopUpBonusState {
  bool available = false;  // DailyBonusScript.isDailyBonusAvaliable
  int streak = 0;          // "CheckDailyBonusDays"
  int claimed = 0;         // "IsDailyBonusClaimed"
};

// One evaluation at a menu load. `lastDay` is the day of the stored date, nothing on a first run.
// A stored date that does not parse counts as a missed day. The clock moved back behaves like the
// same day: nothing is offered again once claimed.
PopUpBonusState EvaluatePopUpBonus(std::optional<std::int64_t> lastDay, std::int64_t today, int streak,
                                   int claimed);

// Coins of streak day `day` (1-based; 6 and more pay the sixth amount); 0 for day 0 or less.
int PopUpBonusCoins(int day);

// "Bonus Ends in\nHH:MM:SS" for `seconds` left (clamped at 0; hours past 99 keep every digit).
std::string BonusCountdownText(std::int64_t seconds);

// --- the daily bonus scene's calendar ---

// The scene's stored ints, by their keys.
struct CalendarState {
  int TempForMonth = 0;
  int MonthNumber = 0;
  int ValueToAdd = 0;
  int TotalDays = 0;
  int DifferentDate = 0;
  int Previousvalue = 0;
  int CallTheDailyBonus = 0;
  int CurrentDayCount = 0;
};

struct CalendarDate {
  int year = 1970, month = 1, day = 1;
};

// The page start: month carry, day difference, streak. Returns true when the page pays today's
// bonus now (so it is paid once per called day; a revisit before the claim shows the same day
// without paying again).
//
// Day difference: within the base month it is day - TotalDays; ValueToAdd carries the days of the
// months passed since the base month, added at each change of month (the year of the month last
// seen is taken as the latest one before today, so December to January carries 31 days). A clock
// moved back within the month gives a difference below the expected one: nothing changes.
bool StartCalendarDay(CalendarState& s, CalendarDate today);

// What the calendar does for streak day n at page start.
struct CalendarDayPay {
  int coins = 0;              // added to "TotalMoney"
  bool unlocksVehicle10 = false;
  int markers = 0;            // earlier-day markers shown: b0, B2, ... B7 in that order
  float claimX = 0, claimY = 0;  // claim button position on the calendar
  const char* text = nullptr;    // DayilyBonusText; null leaves it unchanged
};
CalendarDayPay CalendarPayFor(int n);

// The claimed mark of day n: which of r1..r7 (1-based) and where the check mark goes.
struct CalendarClaimMark {
  int mark = 1;
  float x = 0, y = 0;
  bool unlocksVehicle10 = false;
};
CalendarClaimMark CalendarClaimFor(int n);

// The UTC calendar date of `epochSeconds`.
CalendarDate UtcDate(std::int64_t epochSeconds);

// The claim 1.8 s later: the next day's expected difference; the bonus stops being called.
void FinishCalendarClaim(CalendarState& s);

}  // namespace kickramp
