/*
 * Tests how settings problems reach the log: unknown keys with a suggested spelling, and numbers
 * outside their range. A further test compares the list of known keys with the tables in
 * docs/settings.md. The logging tests parse short TOML texts through Load and read the messages
 * back from a Logger whose console output is off.
 */
#include "app/settings_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/render/quality_settings.h"

namespace kr {
namespace {

// The settings are given the address of `log`, so the caller's logger has to outlive them. A parse
// error fails the test but still returns the settings.
Settings Load(const std::string& toml, Logger& log) {
  Settings s;
  std::string err;
  EXPECT_TRUE(s.LoadString(toml, "settings.toml", err)) << err;
  s.SetLogger(&log);
  return s;
}

TEST(SettingsKeys, UnknownKeysWarnWithTheNearestKnownOne) {
  Logger log;
  log.SetConsoleLevel(LogLevel::Off);
  Settings s = Load(
      "[render]\nqualty = 2\n[window]\nwidht = 800\nheight = 600\n[net]\nreachabilty = \"none\"\n"
      "[ads.primary.interstitial]\npolicy = \"no_fill\"\n[nosuchtable]\nx = 1\n",
      log);
  // The four are render.qualty, window.widht, net.reachabilty and nosuchtable.x; window.height is
  // known and the ads key is not counted.
  EXPECT_EQ(WarnUnknownSettings(s, log), 4);
  EXPECT_TRUE(log.Contains("settings: unknown key \"render.qualty\" (did you mean \"render.quality\"?)"));
  EXPECT_TRUE(log.Contains("settings: unknown key \"window.widht\" (did you mean \"window.width\"?)"));
  EXPECT_TRUE(log.Contains("settings: unknown key \"net.reachabilty\" (did you mean \"net.reachability\"?)"));
  EXPECT_TRUE(log.Contains("settings: unknown key \"nosuchtable.x\""));
  EXPECT_FALSE(log.Contains("window.height"));
  EXPECT_FALSE(log.Contains("ads.primary")) << "the ads table is checked by the ads service";
}

// The list is the documentation's: a key added to one and not the other is caught here.
TEST(SettingsKeys, KnownKeysAreTheDocumentedOnes) {
  std::ifstream in(std::string(KR_SOURCE_DIR) + "/docs/settings.md");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  // Table rows: | `table.key` (, `table.other`) | type | default | meaning |
  std::set<std::string> documented;
  std::string line;
  while (std::getline(text, line)) {
    // Only rows whose first cell opens with a backquote name keys; this passes over prose, table
    // headings and separator rows.
    if (line.rfind("| `", 0) != 0) continue;
    const std::string cell = line.substr(2, line.find(" |", 2) - 2);
    // Steps from one quoted name to the next. In "`a.b`, `a.c`" the first name spans 0 to 4, and
    // the search from 5 finds the next opening quote at 7.
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', cell.find('`', open + 1) + 1)) {
      const std::size_t close = cell.find('`', open + 1);
      // An unpaired quote has to end the loop here: npos + 1 wraps to 0, and the step would start
      // the cell over without end.
      if (close == std::string::npos) break;
      const std::string key = cell.substr(open + 1, close - open - 1);
      // Leaves out names without a table, placeholder keys written with "<", and the ads keys.
      if (key.find('.') != std::string::npos && key.find('<') == std::string::npos && key.rfind("ads.", 0) != 0)
        documented.insert(key);
    }
  }
  // As sets, the two sides compare by content, whatever the order of the list or the rows.
  std::set<std::string> known(KnownSettingsKeys().begin(), KnownSettingsKeys().end());
  EXPECT_EQ(known, documented);
}

TEST(SettingsKeys, ValuesOutsideTheirRangeAreClampedWithAWarning) {
  const struct {
    const char* toml;
    int level;
    const char* warning;  // empty: none
  } cases[] = {
      {"[render]\nquality = 99\n", 5, "settings: render.quality = 99 is outside 0..5; using 5"},
      {"[render]\nquality = -2\n", 0, "settings: render.quality = -2 is outside 0..5; using 0"},
      {"[render]\nquality = 4\n", 4, ""},
      {"", 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toml);
    // A fresh logger per case, so an earlier case's warning cannot satisfy or spoil this one.
    Logger log;
    log.SetConsoleLevel(LogLevel::Off);
    Settings s = Load(c.toml, log);
    QualitySettings q(s);
    EXPECT_EQ(q.GetQualityLevel(), c.level);
    // A case without a warning text requires an entirely empty log.
    if (*c.warning) EXPECT_TRUE(log.Contains(c.warning));
    else EXPECT_TRUE(log.Lines().empty());
  }
  Logger log;
  log.SetConsoleLevel(LogLevel::Off);
  Settings s = Load("[physics]\nsubsteps = 0\n", log);
  // 0 goes to the nearest bound, 1, and not to the 2 passed as the fallback.
  EXPECT_EQ(s.GetIntInRange("physics.substeps", 2, 1, 8), 1);
  EXPECT_TRUE(log.Contains("settings: physics.substeps = 0 is outside 1..8; using 1"));
}

}  // namespace
}  // namespace kr
