// Clock: the wall clock and local calendar date the game reads (daily bonuses, reminders).
// Scripts and tests shift it by an offset or pin it to a fixed moment; nothing else in the game
// reads the system clock directly, so date rules can be tested.
#pragma once

#include <cstdint>
#include <string>

namespace kr {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;  // calendar date in the local time zone
  int hour = 0, minute = 0, second = 0;
  int dayOfYear = 1;                    // 1..366
  int weekday = 4;                      // 0 = Sunday
};

class Clock {
 public:
  // Seconds since the Unix epoch (UTC), after any override.
  std::int64_t Now() const;
  LocalDateTime Local() const;  // Now() in the local time zone
  static LocalDateTime ToLocal(std::int64_t epochSeconds);
  // "2026-12-22 09:30:00" in local time; false when the text does not parse.
  static bool ParseLocal(const std::string& text, std::int64_t& epochSeconds);

  void SetOffset(std::int64_t seconds) { offset_ = seconds; fixed_ = false; }
  void SetFixed(std::int64_t epochSeconds) { fixed_at_ = epochSeconds; fixed_ = true; }
  void ClearOverride() { offset_ = 0; fixed_ = false; }
  bool Overridden() const { return fixed_ || offset_ != 0; }

 private:
  std::int64_t offset_ = 0;
  std::int64_t fixed_at_ = 0;
  bool fixed_ = false;
};

}  // namespace kr
