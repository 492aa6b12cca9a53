/*
 * Pins and shifts the clock to check local dates across a year's end, and feeds the date parser
 * impossible or malformed text.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"

namespace kr {
namespace {

TEST(Clock, FixedAndOffsetOverridesAndLocalDates) {
  Clock c;
  std::int64_t t;
  ASSERT_TRUE(Clock::ParseLocal("2026-12-31 23:30:00", t));
  c.SetFixed(t);
  LocalDateTime d = c.Local();
  EXPECT_EQ(d.year, 2026);
  EXPECT_EQ(d.month, 12);
  EXPECT_EQ(d.day, 31);
  EXPECT_EQ(d.dayOfYear, 365);
  // 23:30 plus 3600 s is 00:30 on January 1.
  c.SetFixed(t + 3600);  // an hour later is the next year's first day
  EXPECT_EQ(c.Local().year, 2027);
  EXPECT_EQ(c.Local().dayOfYear, 1);

  Clock live;
  std::int64_t before = live.Now();
  live.SetOffset(86400);
  // At least a day, not exactly one, since real time may pass between the two readings.
  EXPECT_GE(live.Now() - before, 86400);
  live.ClearOverride();
  EXPECT_FALSE(live.Overridden());

  for (const char* bad : {"", "2026-13-01", "yesterday", "2026-02-30", "2026-01-01x", "2026-01-01 25:00:00"})
    EXPECT_FALSE(Clock::ParseLocal(bad, t)) << bad;
  EXPECT_TRUE(Clock::ParseLocal("2028-02-29", t)) << "a leap day";
}

}  // namespace
}  // namespace kr
