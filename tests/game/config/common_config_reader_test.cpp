/*
 * Feeds the common-file reader one complete document and then variants of it with a piece or two
 * swapped, and compares the resulting config, the order of the callbacks and the returned error.
 * Replace makes the variants from kComplete, and CommonRead runs the reader with callbacks that
 * note what the config held when they were called. The reader writes into the config as it goes
 * and stops at the first bad value, so the tests pin both what was applied before a stop and what
 * was left alone after it.
 */
#include "game/config/common_config_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kickramp {
namespace {

constexpr const char* kUrl = "http://cfg.example/ads2018/allcomman.xml";

// The variants below search for pieces of this text literally, so a change of spacing, quoting or
// value here has to be repeated in their search strings and in the expected values. It has no
// UnityAds and no FBAds element on purpose of the cases that insert them before AppReview.
const std::string kComplete = R"(<?xml version="1.0"?>
<GameData>
  <PopUpLvls RateInLvls="2_6" ShareInLvls="4_8" Unlockupgradevideo="3"/>
  <Coins RateCoins="500" ShareCoins="300"/>
  <AppReview On="1"/>
  <AdType RotationType="2_4_3" RotationRewardType="4_2"/>
  <Desc RateDesc="rate me" ShareDesc=""/>
  <Addelay lcaddelay="1.5" lfaddelay="2" prelfdelay="0.5" upldelay="2.5" AdCallDelay="0.75" Addelay="45" AdStartdelay="30"/>
  <shareLink urlFB="https://share.example/k"/>
  <AdIn pages="1_2_3_4_5_6" MenuAdInPages="0_1_1_0_0" startFrom="3" moregames="1" IsMenuAdOnlyOnce="0"/>
  <GamesAds video1="https://v.example/g1.mp4" videoLink1="market://details?id=g1" FileName1="G1"/>
  <MiniGamesAds AdSessionStartCount="2" AdStartdelay="60"
                video1="../videos/m1.mp4" videoLink1="market://details?id=m1" FileName1="M1"
                video2="https://v.example/m2.mp4" videoLink2="market://details?id=m2" FileName2="M2"/>
</GameData>)";

// Reads `text` and records every step in `trace`, with the values in force at that moment.
struct CommonRead {
  CommonConfig config;
  std::vector<std::string> trace;
  std::vector<std::string> warnings;
  std::optional<ConfigError> error;

  // gtest's fatal ASSERT macros cannot be used in a constructor, so a parse failure is recorded
  // with EXPECT and reading goes on. The start config lets a test prefill fields and see which of
  // them the reader leaves alone.
  explicit CommonRead(const std::string& text, CommonConfig start = {}) : config(std::move(start)) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text.c_str()));
    // The callbacks capture this, but the steps object is local and ends with the constructor, so
    // it cannot outlive the config and trace it writes to.
    CommonReadSteps steps;
    steps.MenuSceneCheck = [this] {
      // Slot 0 and startFrom come from the same element. Noting both shows which of them had been
      // applied when the check ran.
      trace.push_back("menu-check slot0=" + std::to_string(config.MenuAdInPages[0]) +
                      " startFrom=" + std::to_string(config.AdsStartFromSession));
    };
    steps.RestartRotations = [this] {
      trace.push_back("restart once=" + std::to_string(config.IsMenuAdOnlyOnce) +
                      " games=" + std::to_string(config.GameAdsVidoLinkList.size()));
    };
    steps.VideoFileName = [this](VideoAdKind kind, int n, const std::string& value) {
      trace.push_back(std::string(kind == VideoAdKind::Game ? "game " : "mini ") + std::to_string(n) + " " + value);
    };
    steps.Warning = [this](const std::string& m) { warnings.push_back(m); };
    // Without a GameData root, child() yields an empty node rather than failing, so the reader
    // itself has to report the missing root.
    error = ReadCommonConfig(doc.child("GameData"), kUrl, config, steps);
  }
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // Replaces the first occurrence only. A search text that is not found fails the test, since the
  // unchanged document would otherwise pass for the variant. Inserting an element works by
  // replacing "<AppReview" with the new element followed by "<AppReview".
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(CommonConfigReader, AppliesACompleteFileInItsOrder) {
  CommonRead r(kComplete);
  // The streamed Describe() is evaluated only when the assertion fails, which is when there is an
  // error to read.
  ASSERT_FALSE(r.error) << r.error->Describe();
  const CommonConfig& c = r.config;
  EXPECT_EQ(c.RatingPopInLevels, (std::vector<int>{2, 6}));
  EXPECT_EQ(c.SharingPopInLevels, (std::vector<int>{4, 8}));
  EXPECT_EQ(c.Watchvideoupgradelevelcomplete, (std::vector<int>{3}));
  EXPECT_EQ(c.RateCoins, 500);
  EXPECT_EQ(c.ShareCoins, 300);
  EXPECT_EQ(c.IsAppReviewOn, 1);
  EXPECT_EQ(c.RateDesc, "rate me");
  // The attribute is present but empty, which is accepted as a value and not reported as missing.
  EXPECT_EQ(c.ShareDesc, "");
  EXPECT_FLOAT_EQ(c.LcAdDelay, 1.5f);
  EXPECT_FLOAT_EQ(c.LfAdDelay, 2.0f);
  EXPECT_FLOAT_EQ(c.PreLfAdDelay, 0.5f);
  // One attribute, two delays.
  EXPECT_FLOAT_EQ(c.LsAdDelay, 2.5f);
  EXPECT_FLOAT_EQ(c.UpgradeAdDelay, 2.5f);
  EXPECT_FLOAT_EQ(c.AdCallDelay, 0.75f);
  EXPECT_EQ(c.AdDelay, 45);
  EXPECT_EQ(c.AdStartdelay, 30);
  // Derived from Addelay="45" as its negative, which places the last ad one full delay before time
  // 0.
  EXPECT_FLOAT_EQ(c.LastAdShownTime, -45.0f);
  EXPECT_EQ(c.ShareUrl, "https://share.example/k");
  EXPECT_EQ(c.AdInPages, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(c.MenuAdInPages, (std::array<int, 5>{0, 1, 1, 0, 0}));
  EXPECT_EQ(c.AdsStartFromSession, 3);
  EXPECT_EQ(c.IsMoreGamesOn, 1);
  EXPECT_EQ(c.IsMenuAdOnlyOnce, 0);
  // With no UnityAds element in the document, the built-in identifier stays.
  EXPECT_EQ(c.SecondaryGameID, kDefaultSecondaryGameID);
  EXPECT_EQ(c.GameAdsVidoLinkList, (std::vector<std::string>{"https://v.example/g1.mp4"}));
  EXPECT_EQ(c.GameAdsLinkToList, (std::vector<std::string>{"market://details?id=g1"}));
  // "../videos/m1.mp4" is resolved against the configuration file's own address: from /ads2018/
  // one level up, then into /videos/. The absolute address of the second entry is kept as it is.
  EXPECT_EQ(c.MiniGameAdsVidoLinkList,
            (std::vector<std::string>{"http://cfg.example/videos/m1.mp4", "https://v.example/m2.mp4"}));
  EXPECT_EQ(c.MiniGameAdsLinkToList, (std::vector<std::string>{"market://details?id=m1", "market://details?id=m2"}));
  EXPECT_EQ(c.MiniAdStartFrmSession, 2);
  // AdStartdelay occurs in two elements with different values, 30 in Addelay and 60 in
  // MiniGamesAds, and each lands in its own field.
  EXPECT_EQ(c.MiniAdStartFrmTime, 60);
  // The menu-scene check sees the new menu-ad slots but not yet "startFrom"; the restart sees
  // "IsMenuAdOnlyOnce" and comes before the video lists.
  EXPECT_EQ(r.trace, (std::vector<std::string>{"menu-check slot0=0 startFrom=0", "restart once=0 games=0", "game 1 G1",
                                               "mini 1 M1", "mini 2 M2"}));
  EXPECT_TRUE(r.warnings.empty());
}

struct RotationCase {
  const char* fbAds;  // the element, or "" for none
  std::vector<int> rotation, rewarded;
  // Holds the switch as read and not as a yes or no: On="2" is expected to stay 2.
  int third;
};

TEST(CommonConfigReader, CodeFourStaysOnlyWhileTheThirdNetworkIsOn) {
  // The document lists 2_4_3 and 4_2. With the switch absent or 0, each 4 is dropped and the rest
  // keeps its order, giving {2, 3} and {2}.
  const RotationCase cases[] = {
      {"", {2, 3}, {2}, 0},
      {R"(<FBAds On="0" Normal="a" Rewarded="b"/>)", {2, 3}, {2}, 0},
      {R"(<FBAds On="1" Normal="111_222" Rewarded="333_444"/>)", {2, 4, 3}, {4, 2}, 1},
      // Any nonzero switch keeps the code; only 1 reads the identifiers.
      {R"(<FBAds On="2"/>)", {2, 4, 3}, {4, 2}, 2},
  };
  for (const auto& c : cases) {
    // For the case without an element, the replacement puts the same text back and the document
    // stays as it was.
    CommonRead r(Replace(kComplete, "<AppReview", std::string(c.fbAds) + "<AppReview"));
    ASSERT_FALSE(r.error) << c.fbAds << ": " << r.error->Describe();
    EXPECT_EQ(r.config.RotationAdsList, c.rotation) << c.fbAds;
    EXPECT_EQ(r.config.RotationVideoAdsList, c.rewarded) << c.fbAds;
    EXPECT_EQ(r.config.IsThirdNetworkOn, c.third) << c.fbAds;
  }
  CommonRead on(Replace(kComplete, "<AppReview", R"(<FBAds On="1" Normal="111_222" Rewarded="333_444"/><AppReview)"));
  // Identifiers are plain text even though they contain the list separator, so "111_222" is not
  // split.
  EXPECT_EQ(on.config.ThirdInterstitialID, "111_222");
  EXPECT_EQ(on.config.ThirdRewardedID, "333_444");
}

TEST(CommonConfigReader, PageListsFillSlotsFromTheFirstAndKeepTheRest) {
  CommonConfig start;
  // The fill values 9 and 7 do not occur in the shortened lists, so a slot that was not written
  // can be told from one that was: "1_2" changes slots 0 and 1 and leaves four nines.
  start.AdInPages = {9, 9, 9, 9, 9, 9};
  start.MenuAdInPages = {7, 7, 7, 7, 7};
  CommonRead r(Replace(Replace(kComplete, R"(pages="1_2_3_4_5_6")", R"(pages="1_2")"), R"(MenuAdInPages="0_1_1_0_0")", R"(MenuAdInPages="0")"),
        start);
  ASSERT_FALSE(r.error) << r.error->Describe();
  EXPECT_EQ(r.config.AdInPages, (std::array<int, 6>{1, 2, 9, 9, 9, 9}));
  EXPECT_EQ(r.config.MenuAdInPages, (std::array<int, 5>{0, 7, 7, 7, 7}));

  // Absent optional attributes leave their values; the check still runs after the slots.
  CommonRead absent(Replace(Replace(kComplete, R"(MenuAdInPages="0_1_1_0_0")", ""), R"(moregames="1")", ""), start);
  ASSERT_FALSE(absent.error) << absent.error->Describe();
  EXPECT_EQ(absent.config.MenuAdInPages, start.MenuAdInPages);
  EXPECT_EQ(absent.config.IsMoreGamesOn, 0);
  // Slot 0 still holds the prefilled 7, and startFrom is 0 because the check runs before the
  // file's 3 is applied.
  EXPECT_EQ(absent.trace.front(), "menu-check slot0=7 startFrom=0");
}

TEST(CommonConfigReader, OnlyTheFirstUnityAdsCounts) {
  CommonRead r(Replace(kComplete, "<AppReview", R"(<UnityAds ID="1111111"/><UnityAds ID="2222222"/><AppReview)"));
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.config.SecondaryGameID, "1111111");
}

TEST(CommonConfigReader, VideoListsKeepOneSlotPerEntryAndStayParallel) {
  CommonConfig start;
  // The "old" entries show that the lists are emptied before reading and not appended to.
  start.MiniGameAdsVidoLinkList = {"old"};
  start.MiniGameAdsLinkToList = {"old"};
  start.MiniGameAdsDownloadedIndexList = {0};
  // "video1" absent: entry 1 keeps its slot with no video, so every store link and file name stays
  // with its own entry (a refused address is an empty slot too).
  CommonRead r(Replace(kComplete,
                R"(<GamesAds video1="https://v.example/g1.mp4" videoLink1="market://details?id=g1" FileName1="G1"/>)",
                R"(<GamesAds video2="https://v.example/a.mp4" video3="file:///etc/passwd" videoLink1="l1" videoLink2="l2"
                   videoLink3="l3" FileName2="B" FileName3="C"/>)"),
        start);
  ASSERT_FALSE(r.error) << r.error->Describe();
  // Index 1 describes entry 2 in both lists. Dropping the empty slots would pair a.mp4 with the
  // store link l1.
  EXPECT_EQ(r.config.GameAdsVidoLinkList, (std::vector<std::string>{"", "https://v.example/a.mp4", ""}));
  EXPECT_EQ(r.config.GameAdsLinkToList, (std::vector<std::string>{"l1", "l2", "l3"}));
  // Steps 0 and 1 are the menu check and the restart. Entry 1 has no FileName1 and so causes no
  // callback, while entry 3 reports its name although its video address was refused.
  EXPECT_EQ(r.trace[2], "game 2 B");
  EXPECT_EQ(r.trace[3], "game 3 C");
  EXPECT_EQ(r.trace[4], "mini 1 M1");
  // An absent video is silent; just the refused address is worth a warning.
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("\"video3\" \"file:///etc/passwd\" is not used"), std::string::npos) << r.warnings[0];

  // MiniGamesAds closes itself, so renaming its opening is enough to remove it and leave valid
  // XML. Its absence is no error, but the prefilled lists are still emptied.
  CommonRead none(Replace(kComplete, "<MiniGamesAds", "<Other"), start);
  ASSERT_FALSE(none.error);
  EXPECT_TRUE(none.config.MiniGameAdsVidoLinkList.empty());
  EXPECT_TRUE(none.config.MiniGameAdsLinkToList.empty());
  EXPECT_TRUE(none.config.MiniGameAdsDownloadedIndexList.empty());
}

struct StopCase {
  const char* name;
  std::string text;
  // The element and attribute the error must name. An empty attribute means that the element
  // itself was not found.
  const char* element;
  const char* attribute;
  // Looks at what the stopped reader left behind, which differs from case to case.
  std::function<void(const CommonRead&)> check;
};

TEST(CommonConfigReader, StopsAtTheFirstBadElementAndKeepsWhatItApplied) {
  // An untouched config to compare with, so the checks for fields the reader never reached do not
  // repeat the default values.
  const CommonConfig defaults;
  const StopCase cases[] = {
      {"no root", "<Other/>", "GameData", "",
       [&](const CommonRead& r) { EXPECT_EQ(r.config.RatingPopInLevels, defaults.RatingPopInLevels); }},
      {"first element missing", Replace(kComplete, "<PopUpLvls", "<Popuplvls"), "PopUpLvls", "",
       [&](const CommonRead& r) { EXPECT_EQ(r.config.RateCoins, defaults.RateCoins); }},
      {"bad decimal mid-element", Replace(kComplete, R"(lfaddelay="2")", R"(lfaddelay="2,0")"), "Addelay", "lfaddelay",
       [&](const CommonRead& r) {
         // Desc precedes Addelay and is applied. Inside Addelay, lcaddelay is taken, then "2,0"
         // stops the reading: it is not accepted as 2. LastAdShownTime, which depends on a later
         // attribute of the same element, stays at its default.
         EXPECT_EQ(r.config.RateDesc, "rate me");
         EXPECT_FLOAT_EQ(r.config.LcAdDelay, 1.5f);
         EXPECT_FLOAT_EQ(r.config.LfAdDelay, defaults.LfAdDelay);
         EXPECT_EQ(r.config.AdDelay, defaults.AdDelay);
         EXPECT_FLOAT_EQ(r.config.LastAdShownTime, defaults.LastAdShownTime);
         EXPECT_EQ(r.config.ShareUrl, "");
         EXPECT_EQ(r.config.AdInPages, defaults.AdInPages);
         EXPECT_TRUE(r.trace.empty());
       }},
      {"bad list keeps the old rotation", Replace(kComplete, R"(RotationRewardType="4_2")", R"(RotationRewardType="4__2")"),
       "AdType", "RotationRewardType",
       [&](const CommonRead& r) {
         // RotationType was already applied, with 4 removed because the third network is off. The
         // empty item in "4__2" then rejects the rewarded list as a whole, so it keeps its default
         // and not a partly read list.
         EXPECT_EQ(r.config.RotationAdsList, (std::vector<int>{2, 3}));
         EXPECT_EQ(r.config.RotationVideoAdsList, defaults.RotationVideoAdsList);
       }},
      {"identifier without value", Replace(kComplete, "<AppReview", "<UnityAds Id=\"1\"/><AppReview"), "UnityAds", "ID",
       [&](const CommonRead& r) { EXPECT_EQ(r.config.SecondaryGameID, defaults.SecondaryGameID); }},
      {"third network on without its identifiers", Replace(kComplete, "<AppReview", R"(<FBAds On="1" Normal="a"/><AppReview)"),
       "FBAds", "Rewarded", [&](const CommonRead& r) { EXPECT_EQ(r.config.ThirdInterstitialID, "a"); }},
      {"more pages than slots", Replace(kComplete, R"(pages="1_2_3_4_5_6")", R"(pages="1_2_3_4_5_6_7")"), "AdIn", "pages",
       [&](const CommonRead& r) {
         // Pages are written while they are counted: six fit, and the seventh raises the error
         // after the slots have changed. Reading stops there, before the menu slots and the menu
         // check.
         EXPECT_EQ(r.config.AdInPages, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
         EXPECT_EQ(r.config.MenuAdInPages, defaults.MenuAdInPages);
         EXPECT_TRUE(r.trace.empty());
       }},
      {"more menu-ad pages than slots", Replace(kComplete, R"(MenuAdInPages="0_1_1_0_0")", R"(MenuAdInPages="0_1_1_0_0_1")"),
       "AdIn", "MenuAdInPages",
       [&](const CommonRead& r) {
         EXPECT_EQ(r.config.MenuAdInPages, (std::array<int, 5>{0, 1, 1, 0, 0}));
         // All five slots are filled, yet the menu check does not run, because the sixth value
         // stops the reader first.
         EXPECT_TRUE(r.trace.empty());
       }},
      {"missing start session after the check", Replace(kComplete, R"(startFrom="3")", ""), "AdIn", "startFrom",
       [&](const CommonRead& r) {
         // The check has run by the time startFrom turns out to be missing, but the restart, which
         // comes later, has not.
         EXPECT_EQ(r.trace, (std::vector<std::string>{"menu-check slot0=0 startFrom=0"}));
         EXPECT_EQ(r.config.IsMenuAdOnlyOnce, defaults.IsMenuAdOnlyOnce);
       }},
      {"bad mini-game session count", Replace(kComplete, R"(AdSessionStartCount="2")", R"(AdSessionStartCount="two")"),
       "MiniGamesAds", "AdSessionStartCount",
       [&](const CommonRead& r) {
         // GamesAds is finished before MiniGamesAds is read, so its one entry survives the stop
         // and its callback is in the trace.
         EXPECT_EQ(r.config.GameAdsVidoLinkList.size(), 1u);
         EXPECT_TRUE(r.config.MiniGameAdsVidoLinkList.empty());
         EXPECT_EQ(r.trace, (std::vector<std::string>{"menu-check slot0=0 startFrom=0", "restart once=0 games=0", "game 1 G1"}));
       }},
  };
  for (const auto& c : cases) {
    CommonRead r(c.text);
    // Has to be fatal, because the following lines read through the optional.
    ASSERT_TRUE(r.error) << c.name;
    EXPECT_EQ(r.error->file, kUrl) << c.name;
    EXPECT_EQ(r.error->element, c.element) << c.name;
    EXPECT_EQ(r.error->attribute, c.attribute) << c.name;
    EXPECT_NE(r.error->Describe().find(kUrl), std::string::npos) << c.name;
    c.check(r);
  }
}

TEST(CommonConfigReader, ErrorsNameFileElementAttributeAndValue) {
  CommonRead r(Replace(kComplete, R"(lfaddelay="2")", R"(lfaddelay="soon")"));
  ASSERT_TRUE(r.error);
  // A bad value is quoted in the message, between the attribute and the reason. A missing
  // attribute, below, has no value to quote.
  EXPECT_EQ(r.error->Describe(), std::string(kUrl) + R"(: element "Addelay" attribute "lfaddelay": "soon" is not a decimal number)");
  CommonRead missing(Replace(kComplete, R"(urlFB="https://share.example/k")", ""));
  ASSERT_TRUE(missing.error);
  EXPECT_EQ(missing.error->Describe(), std::string(kUrl) + R"(: element "shareLink" attribute "urlFB": is missing)");
}

}  // namespace
}  // namespace kickramp
