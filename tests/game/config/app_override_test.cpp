/*
 * Checks the rules for a per-app configuration that can replace values of the common file:
 * recognising India in a location answer, deciding whether the replacement is due, reading its
 * values and merging them into the common document. The reading and merging functions return an
 * optional ConfigError, so a true result means failure and an empty one success. ReadMerged joins
 * the merge to the common-file reader, which lets the merge tests compare parsed values instead of
 * XML.
 */
#include "game/config/app_override.h"

#include <gtest/gtest.h>

#include "game/config/common_config_reader.h"

namespace kickramp {
namespace {

constexpr const char* kAppUrl = "file:///srv/apps/com.kickramp.game.xml";
constexpr const char* kCommonUrl = "file:///srv/ads2018/allcomman.xml";

TEST(AppOverride, TheAnswerNamesIndiaOnlyByItsCountryNameOrCode) {
  // A match needs a whole country name or code, in either letter case, held as a string in a
  // country field or standing as the entire answer. Region "IN" beside country "US" therefore
  // fails, as do "Indiana", a time zone and a list that contains "India". An empty answer counts
  // as not India.
  const std::pair<const char*, bool> cases[] = {
      {R"({"country":"India","countryCode":"IN"})", true},
      {R"({"country":"IN","region":"MH"})", true},
      {R"({"country_name":"india","country_code":"in"})", true},
      {R"({"country":"INDIA"})", true},
      {R"({"country":"United States","countryCode":"US","regionName":"Indiana","region":"IN"})", false},
      {R"({"country":"Indiana"})", false},
      {R"({"country":"british indian ocean territory","countryCode":"IO"})", false},
      {R"({"country":"BRITISH INDIAN OCEAN TERRITORY"})", false},
      {R"({"regionName":"West Bengal","timezone":"India Standard Time"})", false},
      {R"({"country":"Sri Lanka","note":"near India"})", false},
      {R"({"country":["India"]})", false},
      {"India\n", true},
      {"in", true},
      {"Indiana", false},
      {"", false},
  };
  for (const auto& [answer, india] : cases) EXPECT_EQ(LocationIsIndia(answer), india) << answer;
}

TEST(AppOverride, TheOverrideSparesOnlyPlayersInIndiaWithTheSwitchOn) {
  EXPECT_FALSE(OverrideApplies(1, true));
  EXPECT_TRUE(OverrideApplies(1, false));
  EXPECT_TRUE(OverrideApplies(0, true));
  // The switch is compared with 1 and not tested for nonzero, so 2 spares nobody.
  EXPECT_TRUE(OverrideApplies(2, true));
}

TEST(AppOverride, ValuesAreRequiredAndRotationsMustBeLists) {
  struct Case {
    const char* text;
    const char* element;
    const char* attribute;
  } cases[] = {
      {R"(<GameData><UnityAds ID="7"/></GameData>)", "AdType", ""},
      {R"(<GameData><AdType RotationRewardType="2"/><UnityAds ID="7"/></GameData>)", "AdType", "RotationType"},
      {R"(<GameData><AdType RotationType="2_x" RotationRewardType="2"/><UnityAds ID="7"/></GameData>)", "AdType", "RotationType"},
      {R"(<GameData><AdType RotationType="2"/><UnityAds ID="7"/></GameData>)", "AdType", "RotationRewardType"},
      {R"(<GameData><AdType RotationType="2" RotationRewardType="3"/></GameData>)", "UnityAds", ""},
      {R"(<GameData><AdType RotationType="2" RotationRewardType="3"/><UnityAds/></GameData>)", "UnityAds", "ID"},
  };
  // Each text breaks one requirement and leaves the ones before it intact, so the error shows
  // which check fired. An empty attribute means that the element itself is missing.
  for (const auto& c : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.text));
    AppOverride out;
    const auto e = ReadAppOverride(doc.child("GameData"), kAppUrl, out);
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(e->file, kAppUrl);
    EXPECT_EQ(e->element, c.element) << c.text;
    EXPECT_EQ(e->attribute, c.attribute) << c.text;
  }

  pugi::xml_document ip;
  ASSERT_TRUE(ip.load_string(R"(<GameData><IP On="yes"/></GameData>)"));
  int IPCheck = 0;
  const auto e = ReadIpSwitch(ip.child("GameData"), kAppUrl, IPCheck);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Describe(), std::string(kAppUrl) + R"(: element "IP" attribute "On": "yes" is not an integer)");
  pugi::xml_document noIp;
  ASSERT_TRUE(noIp.load_string("<GameData/>"));
  IPCheck = 5;
  // A missing IP element is no error and leaves the caller's variable alone. Starting from 5 shows
  // that it is not reset to 0.
  EXPECT_FALSE(ReadIpSwitch(noIp.child("GameData"), kAppUrl, IPCheck));
  EXPECT_EQ(IPCheck, 5);
}

// The merged document as the common-file reader sees it.
CommonConfig ReadMerged(const char* common, const AppOverride& values) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(common));
  EXPECT_FALSE(MergeAppOverride(doc.child("GameData"), kCommonUrl, values));
  CommonConfig c;
  // The reader's own result is not checked, because these short documents hold just a part of a
  // complete file. The fields compared by the caller are filled as the reader goes along. Empty
  // steps mean that no callbacks are set.
  ReadCommonConfig(doc.child("GameData"), kCommonUrl, c, {});
  return c;
}

TEST(AppOverride, MergeReplacesRotationsAndTheIdentifierOnlyWhenTheCommonFileHasNone) {
  const AppOverride values{"3_2", "3", "7654321"};
  const char* withoutId = R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="1" Unlockupgradevideo="1"/>
      <Coins RateCoins="1" ShareCoins="1"/><AdType RotationType="2_3_5" RotationRewardType="2_3"/></GameData>)";
  const CommonConfig merged = ReadMerged(withoutId, values);
  // "2_3_5" becomes {3, 2}: the override's list takes the place of the common one and is not
  // joined to it.
  EXPECT_EQ(merged.RotationAdsList, (std::vector<int>{3, 2}));
  EXPECT_EQ(merged.RotationVideoAdsList, (std::vector<int>{3}));
  EXPECT_EQ(merged.SecondaryGameID, "7654321");

  const char* withId = R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="1" Unlockupgradevideo="1"/>
      <Coins RateCoins="1" ShareCoins="1"/><UnityAds ID="1234567"/><AdType RotationType="2_3_5"/></GameData>)";
  const CommonConfig kept = ReadMerged(withId, values);
  // The identifier already in the common file wins over 7654321, while the rotations are still
  // replaced.
  EXPECT_EQ(kept.SecondaryGameID, "1234567");
  EXPECT_EQ(kept.RotationAdsList, (std::vector<int>{3, 2}));
  // The attribute the common file lacked was added.
  EXPECT_EQ(kept.RotationVideoAdsList, (std::vector<int>{3}));

  pugi::xml_document noAdType;
  ASSERT_TRUE(noAdType.load_string("<GameData/>"));
  const auto e = MergeAppOverride(noAdType.child("GameData"), kCommonUrl, values);
  ASSERT_TRUE(e);
  // The gap is in the common document, so the error names that file and not the per-app one.
  EXPECT_EQ(e->file, kCommonUrl);
  EXPECT_EQ(e->element, "AdType");
}

}  // namespace
}  // namespace kickramp
