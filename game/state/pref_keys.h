// The preference-store keys of the game: every key with its type and the default its readers pass.
//
// The store holds ints and strings only for this game; string flags hold "true" or "false". A key
// with a number ("DinoUnlocked" + N) writes N in decimal without leading zeros.
//
// Two progress families never share a key: the page-state family ("_TotalCoins", "_UnlockedLevel",
// "SC_CurrentSelectedLevel", "strUnlockedVehicles", "SC_Sound"; see StaticVariables) and the
// level-session family ("TotalMoney", "UnlockedLevels", "LevelsUnlocked", "SelectedLevel",
// "SelectedVehicle", "DinoUnlocked" + N).
#pragma once

#include <string>
#include <string_view>

namespace kr {
class Prefs;
}

namespace kickramp {

struct IntKey {
  std::string_view name;
  int fallback;
  int Get(const kr::Prefs& p) const;
  void Set(kr::Prefs& p, int value) const;
  bool Exists(const kr::Prefs& p) const;
};

struct StringKey {
  std::string_view name;
  std::string_view fallback;
  std::string Get(const kr::Prefs& p) const;
  void Set(kr::Prefs& p, std::string_view value) const;
  bool Exists(const kr::Prefs& p) const;
};

// A string flag: true exactly when the stored text is "true" (absent reads as the empty string).
struct FlagKey {
  std::string_view name;
  bool Get(const kr::Prefs& p) const;
  void Set(kr::Prefs& p, bool value) const;
  bool Exists(const kr::Prefs& p) const;
};

// Keys built from a number: prefix + N + suffix.
struct NumberedIntKey {
  std::string_view prefix;
  std::string_view suffix;
  int fallback;
  std::string Name(int n) const;
  int Get(const kr::Prefs& p, int n) const;
  void Set(kr::Prefs& p, int n, int value) const;
};

struct NumberedStringKey {
  std::string_view prefix;
  std::string Name(int n) const;
  std::string Get(const kr::Prefs& p, int n) const;
  void Set(kr::Prefs& p, int n, std::string_view value) const;
};

struct NumberedFlagKey {
  std::string_view prefix;
  std::string Name(int n) const;
  bool Get(const kr::Prefs& p, int n) const;
  void Set(kr::Prefs& p, int n, bool value) const;
};

namespace keys {

// "1" followed by 36 "0": one flag per showroom vehicle (36, indices 0 to 35) and one spare.
inline constexpr std::string_view kDefaultUnlockedVehicles = "1000000000000000000000000000000000000";

// --- coins and level progress ---
inline constexpr IntKey TotalCoins{"_TotalCoins", 0};             // page-state coin balance
inline constexpr IntKey TotalMoney{"TotalMoney", 0};              // level-session coin balance
inline constexpr IntKey UnlockedLevel{"_UnlockedLevel", 1};       // page-state, one-based, <= 15
inline constexpr IntKey UnlockedLevels{"UnlockedLevels", 0};      // level-session, raised by completion
inline constexpr IntKey LevelsUnlocked{"LevelsUnlocked", 0};      // level-button list; stored 1 when absent
inline constexpr IntKey CurrentSelectedLevel{"SC_CurrentSelectedLevel", 1};  // page-state selection
inline constexpr IntKey SelectedLevel{"SelectedLevel", 0};        // level-session selection
inline constexpr IntKey NewBest{"NEWBEST", 0};                    // best free-roam reward total

// --- vehicles ---
inline constexpr StringKey UnlockedVehicles{"strUnlockedVehicles", kDefaultUnlockedVehicles};
inline constexpr NumberedFlagKey DinoUnlocked{"DinoUnlocked"};    // level-session vehicle N owned
inline constexpr IntKey SelectedVehicle{"SelectedVehicle", 0};    // index into the game scene's vehicles
inline constexpr IntKey Selectedcar{"Selectedcar", 1};            // carousel position; stored 1 when absent
inline constexpr IntKey SelectedCar{"SelectedCar", 0};            // written by the menu page, never read
inline constexpr FlagKey IsFirstTimePlay{"isFirstTimePlay"};
inline constexpr IntKey Accepted{"accepted", 0};                  // written when the hint is dismissed
inline constexpr NumberedIntKey SecondCar{"2ndCar", "", 0};       // 1: lucky box N collected
inline constexpr NumberedIntKey VideoSeen{"videoSeen_", "", 0};   // rewarded videos towards vehicle N
inline constexpr IntKey BluePrintCount{"bluePrintCount", 0};

// --- settings ---
inline constexpr IntKey Sound{"SC_Sound", 1};                     // also the listener volume
inline constexpr FlagKey SoundKey{"soundKey"};                    // sound effects on
inline constexpr FlagKey MusicKey{"musicKey"};                    // music on
inline constexpr IntKey Controls{"sv_iprefControls", 0};          // 0 tilt, 1 wheel, 2 buttons

// --- daily bonus ---
inline constexpr StringKey CheckDailyBonus{"CheckDailyBonus", ""};  // date of the last menu load
inline constexpr IntKey CheckDailyBonusDays{"CheckDailyBonusDays", 0};
inline constexpr IntKey IsDailyBonusClaimed{"IsDailyBonusClaimed", 0};
inline constexpr IntKey Previousvalue{"Previousvalue", 0};
inline constexpr IntKey TempForMonth{"TempForMonth", 0};
inline constexpr IntKey MonthNumber{"MonthNumber", 0};
inline constexpr IntKey ValueToAdd{"ValueToAdd", 0};
inline constexpr IntKey TotalDays{"TotalDays", 0};
inline constexpr IntKey DifferentDate{"DifferentDate", 0};
inline constexpr IntKey CallTheDailyBonus{"CallTheDailyBonus", 0};
inline constexpr IntKey CurrentDayCount{"CurrentDayCount", 0};
inline constexpr IntKey CanPlayDailyChallenge{"CanPlayDailyChallenge", 0};

// --- engagement ---
inline constexpr FlagKey IsGotWelcomeGift{"IsGotWelcomeGift"};    // present once the welcome page was accepted
inline constexpr FlagKey IsRated{"IsRated"};
inline constexpr FlagKey IsFBShared{"IsFBShared"};
inline constexpr IntKey FBlikeEvent{"FBlikeEvent", 0};
inline constexpr FlagKey YoutubeUsed{"YoutubeUsed"};
inline constexpr FlagKey TwitterUsed{"TwitterUsed"};
inline constexpr FlagKey FacebookUsed{"FacebookUsed"};
inline constexpr FlagKey InstagramUsed{"InstagramUsed"};
inline constexpr IntKey ScocialBtnType{"ScocialBtnType", 0};
inline constexpr IntKey Stopnotification{"Stopnotification", 0};
inline constexpr IntKey Notificationtimerindex{"Notificationtimerindex", 0};
inline constexpr IntKey Watchvideoupgradepopup{"Watchvideoupgradepopup", 0};

// --- advertising and promotion ---
inline constexpr IntKey SessionCount{"SessionCount", 0};
inline constexpr IntKey LevelsPageNavigationCount{"LevelsPageNavigationCount", 0};
inline constexpr IntKey UpgradePageNavigationCount{"UpgradePageNavigationCount", 0};
// First-visit markers, written once as 1.
inline constexpr IntKey MenuEvent{"MenuEvent", 0};
inline constexpr IntKey LevelSelectionEvent{"LevelSelectionEvent", 0};
inline constexpr IntKey UpgradeEvent{"UpgradeEvent", 0};
inline constexpr IntKey StartEvent{"StartEvent", 0};
inline constexpr IntKey CompleteEvent{"CompleteEvent", 0};
inline constexpr IntKey FailEvent{"FailEvent", 0};
inline constexpr NumberedIntKey LevelStartEvent{"", "_Start", 0};
inline constexpr NumberedIntKey LevelCompleteEvent{"", "_Complete", 0};
inline constexpr NumberedIntKey LevelFailEvent{"", "_Fail", 0};
inline constexpr IntKey MiniGameAdIndex{"MiniGameAdIndex", 0};
inline constexpr IntKey LastShownMGIndex{"LastShownMGIndex", -1};
inline constexpr NumberedStringKey GameVideoFileName{"GameVideoFileName_"};
inline constexpr NumberedStringKey MiniGameVideoFileName{"MiniGameVideoFileName_"};

}  // namespace keys
}  // namespace kickramp
