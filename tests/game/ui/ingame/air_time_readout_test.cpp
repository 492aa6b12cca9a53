/*
 * Checks FormatAirTime against a table: values are rounded to three decimals, so 12.3456 reads
 * 12.346 and 0.0004 drops to 0.000, while a slightly negative value, NaN and infinity also read as
 * zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/ui/ingame/air_time_readout.h"

namespace kickramp {
namespace {

TEST(AirTimeReadoutTest, ShowsExactlyThreeDecimalsAndTheUnit) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.000 sec"},        {12.3456f, "12.346 sec"}, {1.25f, "1.250 sec"},
      {2.0f, "2.000 sec"},     {0.0004f, "0.000 sec"},   {-0.0001f, "0.000 sec"},
      {123.4f, "123.400 sec"}, {std::numeric_limits<float>::quiet_NaN(), "0.000 sec"},
      {std::numeric_limits<float>::infinity(), "0.000 sec"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatAirTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace kickramp
