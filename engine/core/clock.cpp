/*
 * Reads the system clock, applies the fixed time or offset, and converts between epoch seconds and
 * local calendar fields.
 */
#include "engine/core/clock.h"

#include <cstdio>
#include <ctime>

namespace kr {

std::int64_t Clock::Now() const {
  if (fixed_) return fixed_at_;
  return std::int64_t(std::time(nullptr)) + offset_;
}

LocalDateTime Clock::ToLocal(std::int64_t t) {
  std::time_t tt = std::time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  LocalDateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.dayOfYear = tm.tm_yday + 1;
  d.weekday = tm.tm_wday;
  return d;
}

LocalDateTime Clock::Local() const { return ToLocal(Now()); }

bool Clock::ParseLocal(const std::string& text, std::int64_t& out) {
  std::tm tm{};
  int y, mo, d, h = 0, mi = 0, s = 0, used = 0;
  int n = std::sscanf(text.c_str(), "%d-%d-%d%n %d:%d:%d%n", &y, &mo, &d, &used, &h, &mi, &s, &used);
  // %n stores how many characters were consumed, so trailing text fails: "2026-12-22" gives n = 3
  // and used = 10, its full length, while "2026-12-22 09" gives n = 4 and is refused.
  if ((n != 3 && n != 6) || std::size_t(used) != text.size()) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return false;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // -1 makes mktime work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == std::time_t(-1)) return false;
  if (tm.tm_mday != d || tm.tm_mon != mo - 1) return false;  // 30 February and the like
  out = std::int64_t(t);
  return true;
}

}  // namespace kr
