/*
 * Runs the integer, decimal and list parsers over tables that pair a text with the value wanted,
 * or with an empty optional where the text must be refused. The output is preset before each call,
 * so a case checks two things: the returned flag, and that a refused text leaves the output as it
 * was.
 */
#include "game/config/config_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kickramp {
namespace {

struct IntCase {
  const char* text;
  std::optional<int> want;
};

TEST(ConfigValue, Integers) {
  const IntCase cases[] = {
      {"90", 90},     {"-1", -1},     {"+5", 5},        {" 7 ", 7},       {"0", 0},
      {"", {}},       {"  ", {}},     {"2.5", {}},      {"1e3", {}},      {"12abc", {}},
      {"+-1", {}},    {"--1", {}},    {"0x10", {}},     {"99999999999", {}},
  };
  for (const auto& c : cases) {
    // 1234 is no case's value, so a parser that wrote the 12 of "12abc" before refusing it would
    // be caught below.
    int out = 1234;
    EXPECT_EQ(ParseConfigInt(c.text, out), c.want.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(out, c.want.value_or(1234)) << '"' << c.text << '"';
  }
}

struct DecimalCase {
  const char* text;
  std::optional<float> want;
};

TEST(ConfigValue, DecimalsUseAPointWhateverTheLocale) {
  const DecimalCase cases[] = {
      {"2.5", 2.5f}, {"3", 3.0f},  {"-0.5", -0.5f}, {".5", 0.5f},  {" 1.25 ", 1.25f},
      {"2,5", {}},   {"", {}},     {"inf", {}},     {"nan", {}},   {"1e3", {}},     {"1.5s", {}},
  };
  for (const auto& c : cases) {
    float out = 42.0f;
    EXPECT_EQ(ParseConfigDecimal(c.text, out), c.want.has_value()) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(out, c.want.value_or(42.0f)) << '"' << c.text << '"';
  }
}

struct ListCase {
  const char* text;
  std::optional<std::vector<int>> want;
};

TEST(ConfigValue, ListsSplitOnUnderscoreAndRejectEmptyPieces) {
  const ListCase cases[] = {
      {"3_7_12", std::vector<int>{3, 7, 12}},
      {"2", std::vector<int>{2}},
      {"1_-1", std::vector<int>{1, -1}},
      {"", {}},
      {"_", {}},
      {"3__7", {}},
      {"3_7_", {}},
      {"_3", {}},
      {"3_x", {}},
      {"3,7", {}},
  };
  for (const auto& c : cases) {
    // Starting non-empty shows that a success replaces the list ("2" gives {2}, not {99, 2}) and
    // that "3_x", failing at its second piece, does not leave the 3 behind.
    std::vector<int> out{99};
    EXPECT_EQ(ParseConfigList(c.text, out), c.want.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(out, c.want.value_or(std::vector<int>{99})) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace kickramp
