/*
 * Checks the saved progress values against a live preference store: what they read when nothing is
 * stored, that two similar sets of values stay apart, that writes outlast a launch, and how
 * numbered keys and flags are spelled. The tests build a GameWorld and pass its Prefs to static
 * accessors, where the form with only the store reads and the form with an extra value writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

using test::GameWorld;

TEST(StaticVariablesTest, FreshInstallReadsTheDefaultsOfBothFamilies) {
  GameWorld w;
  kr::Prefs& p = w.P();
  EXPECT_EQ(StaticVariables::iTotalCoins(p), 0);
  EXPECT_EQ(StaticVariables::iUnlockLevels(p), 1);
  EXPECT_EQ(StaticVariables::iCurrentLevel(p), 1);
  EXPECT_EQ(StaticVariables::iSoundStatus(p), 1);
  std::string unlocked = StaticVariables::strUnlockedVehicles(p);
  // One character per flag. The first must be '1', and the search from index 1 proves that no
  // other flag is set.
  ASSERT_EQ(unlocked.size(), 37u);
  EXPECT_EQ(unlocked[0], '1');
  EXPECT_EQ(unlocked.find('1', 1), std::string::npos);

  struct Case {
    IntKey key;
    int expected;
  };
  for (const Case& c : {Case{keys::TotalMoney, 0}, Case{keys::UnlockedLevels, 0}, Case{keys::LevelsUnlocked, 0},
                        Case{keys::SelectedLevel, 0}, Case{keys::SelectedVehicle, 0}, Case{keys::Controls, 0},
                        Case{keys::BluePrintCount, 0}, Case{keys::LastShownMGIndex, -1}, Case{keys::NewBest, 0}}) {
    EXPECT_EQ(c.key.Get(p), c.expected) << c.key.name;
  }
  EXPECT_FALSE(keys::SoundKey.Get(p));
  EXPECT_FALSE(keys::DinoUnlocked.Get(p, 0));
  EXPECT_EQ(keys::SecondCar.Get(p, 1), 0);
  // Reading never writes: the fresh store stays empty.
  EXPECT_EQ(p.Count(), 0u);
}

TEST(StaticVariablesTest, TheTwoProgressFamiliesNeverShareAValue) {
  GameWorld w;
  kr::Prefs& p = w.P();
  // With a shared key the coins would read 150 on the next line, and the second write would store
  // 220 instead of 70.
  keys::TotalMoney.Set(p, keys::TotalMoney.Get(p) + 150);
  EXPECT_EQ(StaticVariables::iTotalCoins(p), 0);
  StaticVariables::iTotalCoins(p, StaticVariables::iTotalCoins(p) + 70);
  EXPECT_EQ(keys::TotalMoney.Get(p), 150);
  EXPECT_EQ(StaticVariables::iTotalCoins(p), 70);

  keys::SelectedLevel.Set(p, 4);
  EXPECT_EQ(StaticVariables::iCurrentLevel(p), 1);
  StaticVariables::iCurrentLevel(p, 9);
  EXPECT_EQ(keys::SelectedLevel.Get(p), 4);

  keys::UnlockedLevels.Set(p, 6);
  EXPECT_EQ(StaticVariables::iUnlockLevels(p), 1);
}

TEST(StaticVariablesTest, PropertiesAreWrittenAtOnceAndSurviveALaunch) {
  GameWorld w;
  StaticVariables::iTotalCoins(w.P(), 1234);
  StaticVariables::iUnlockLevels(w.P(), 7);
  StaticVariables::iSoundStatus(w.P(), 0);
  // Starts from the default flags and sets one more, so a store that lost the write would return a
  // string that no longer matches. The numbers above differ from their defaults for the same
  // reason.
  std::string flags(keys::kDefaultUnlockedVehicles);
  flags[5] = '1';
  StaticVariables::strUnlockedVehicles(w.P(), flags);
  keys::DinoUnlocked.Set(w.P(), 10, true);
  w.Launch();
  EXPECT_EQ(StaticVariables::iTotalCoins(w.P()), 1234);
  EXPECT_EQ(StaticVariables::iUnlockLevels(w.P()), 7);
  EXPECT_EQ(StaticVariables::iSoundStatus(w.P()), 0);
  EXPECT_EQ(StaticVariables::strUnlockedVehicles(w.P()), flags);
  EXPECT_TRUE(keys::DinoUnlocked.Get(w.P(), 10));
}

TEST(PrefKeysTest, NumberedKeysAndFlagsUseTheStoredSpelling) {
  GameWorld w;
  kr::Prefs& p = w.P();
  EXPECT_EQ(keys::DinoUnlocked.Name(10), "DinoUnlocked10");
  EXPECT_EQ(keys::SecondCar.Name(3), "2ndCar3");
  EXPECT_EQ(keys::VideoSeen.Name(2), "videoSeen_2");
  EXPECT_EQ(keys::LevelCompleteEvent.Name(12), "12_Complete");
  EXPECT_EQ(keys::GameVideoFileName.Name(0), "GameVideoFileName_0");

  keys::MusicKey.Set(p, false);
  // The raw text is checked because a round trip through Get would pass with whatever spelling the
  // key used.
  EXPECT_EQ(p.GetString("musicKey"), "false");
  keys::DinoUnlocked.Set(p, 1, true);
  EXPECT_EQ(p.GetString("DinoUnlocked1"), "true");
  // Only the exact text "true" counts as set.
  p.SetString("soundKey", "True");
  EXPECT_FALSE(keys::SoundKey.Get(p));
  // A key written with another type reads as its default.
  p.SetString("TotalMoney", "150");
  EXPECT_EQ(keys::TotalMoney.Get(p), 0);
}

}  // namespace
}  // namespace kickramp
