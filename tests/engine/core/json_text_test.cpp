/*
 * Runs a table of texts through ParseJsonText and checks the return value, the error text and the
 * output for each.
 */
#include "engine/core/json_text.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

TEST(JsonText, EveryFailureIsAnErrorWithItsPlace) {
  // Comments and a number too small for a double, -3e-400, are accepted; one too large, 1e400, is
  // an error placed at its first character, counting lines and columns from 1.
  const struct {
    const char* text;
    const char* errorHas;  // empty: parses
  } cases[] = {
      {"// a comment\n{ \"a\": [1, 2.5, -3e-400] }", ""},
      {"{\n  \"pieces\": [\n    { \"length\": 1 },\n    { \"type\": \"ramp\", \"length\": 1e400 }\n  ]\n}",
       "line 4, column 33: number 1e400 is outside the range of a double, at /pieces/1/length"},
      {"[-1E+999]", "line 1, column 2: number -1E+999 is outside the range of a double, at /0"},
      {"1e400", "line 1, column 1: number 1e400 is outside the range of a double, at /"},
      {"{ \"a\": { \"b\": [[0, 0, 9e999]] } }", "at /a/b/0/2"},
      {"{ \"a\": }", "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 8"},
      {"{ \"a\": 1 } trailing", "not valid JSON"},
      {"", "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A known start value shows that a failed parse leaves the output alone.
    nlohmann::json out = "untouched";
    std::string error;
    bool ok = ParseJsonText(c.text, out, error);
    EXPECT_EQ(ok, *c.errorHas == 0);
    if (*c.errorHas) {
      EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
      EXPECT_EQ(out, "untouched");
    }
  }
}

}  // namespace
}  // namespace kr
