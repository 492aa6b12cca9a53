/*
 * Feeds small XML texts to ReadMenuAdConfig and checks the config, error and warnings that come
 * back; MenuRead parses and calls the reader in its constructor. The reader takes the app's own
 * entry or else "common", then the element of the chosen orientation, then the more-games entries.
 * An error ends the read at that point, so what comes later keeps its starting value. Pictures and
 * links are paired by index across two lists, so the tests compare both.
 */
#include "game/config/menu_ad_config_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kickramp {
namespace {

// Relative pictures resolve against this address's folder, and its http scheme is what gets the
// file: picture of the last test refused.
constexpr const char* kUrl = "http://cfg.example/ads2018/Driving.xml";
// Serves twice: as the element name of the app's own entry and as the id searched for in store
// links.
constexpr const char* kApp = "com.kickramp.game";

struct MenuRead {
  MenuAdConfig config;
  std::optional<ConfigError> error;
  std::vector<std::string> warnings;
  // `start` is what the config holds before the read, so a test can tell fields the reader left
  // alone from ones it cleared.
  MenuRead(const std::string& text, GameResolution resolution = GameResolution::LandScape, MenuAdConfig start = {})
      : config(std::move(start)) {
    pugi::xml_document doc;
    // EXPECT rather than ASSERT, as gtest's fatal macros return and cannot be used in a
    // constructor.
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    error = ReadMenuAdConfig(doc.child("games"), kUrl, kApp, resolution, config,
                             [this](const std::string& w) { warnings.push_back(w); });
  }
};

using Strings = std::vector<std::string>;

TEST(MenuAdConfigReader, OwnEntryFirstThenTheOrientationSkippingOwnAndListedLinks) {
  // The own entry fills index 0, then LandScape's numbered pairs follow. The missing number 4 does
  // not end the scan: entries 5 and 9 are still taken, which gives own, c, e, i.
  MenuRead r(R"(<games>
    <com.kickramp.game mimg="own.png" linkto="market://details?id=other.one" MgLink="market://search?q=pub:P" exitLink="https://exit"/>
    <common MgLink="unused" exitLink="unused"/>
    <LandScape mimg1="a.png" linkto1="market://details?id=com.kickramp.game"
               mimg2="b.png" linkto2="details?id=other.one"
               mimg3="c.png" linkto3="market://details?id=other.two"
               mimg5="e.png" linkto5="market://details?id=other.five"
               mimg9="i.png" linkto9="market://details?id=other.nine"
               mimg10="j.png" linkto10="market://details?id=other.ten"/>
    <Portrait mimg1="p.png" linkto1="market://details?id=portrait"/>
  </games>)");
  ASSERT_FALSE(r.error) << r.error->Describe();
  // a: links to this app. b: its link is part of one listed already. j: past the ninth.
  EXPECT_EQ(r.config.MenuAdImgLink, (Strings{"http://cfg.example/ads2018/own.png", "http://cfg.example/ads2018/c.png",
                                            "http://cfg.example/ads2018/e.png", "http://cfg.example/ads2018/i.png"}));
  EXPECT_EQ(r.config.MenuAdLinkTo, (Strings{"market://details?id=other.one", "market://details?id=other.two",
                                           "market://details?id=other.five", "market://details?id=other.nine"}));
  EXPECT_EQ(r.config.MgLink, "market://search?q=pub:P");
  EXPECT_EQ(r.config.ExitLink, "https://exit");
  EXPECT_FALSE(r.config.HasMoreGames);

  MenuRead portrait(R"(<games><common MgLink="m" exitLink=""/><LandScape mimg1="a.png" linkto1="x"/>
                   <Portrait mimg1="p.png" linkto1="market://details?id=portrait"/></games>)",
                GameResolution::Portrait);
  ASSERT_FALSE(portrait.error);
  // Without an own entry "common" gives the links and no menu ad.
  EXPECT_EQ(portrait.config.MenuAdImgLink, (Strings{"http://cfg.example/ads2018/p.png"}));
  EXPECT_EQ(portrait.config.MgLink, "m");
  // An empty exitLink is accepted as a value; a missing attribute is an error, as the "common"
  // case without one shows further down.
  EXPECT_EQ(portrait.config.ExitLink, "");
}

TEST(MenuAdConfigReader, IsFoundInListMatchesTheAppAndLinksAlreadyListed) {
  const Strings listed{"market://details?id=com.other.one"};
  EXPECT_TRUE(IsFoundInList(kApp, listed, "market://details?id=com.kickramp.game"));
  // The question is whether a listed link contains the candidate, so a shorter piece matches; the
  // longer link with "&x=1" below does not.
  EXPECT_TRUE(IsFoundInList(kApp, listed, "id=com.other.one"));
  EXPECT_FALSE(IsFoundInList(kApp, listed, "market://details?id=com.other.one&x=1"));
  EXPECT_FALSE(IsFoundInList(kApp, {}, "market://details?id=com.other.one"));
}

TEST(MenuAdConfigReader, MoreGamesDropEveryEntryOfThisAppFromBothLists) {
  // Entries 2, 3 and 5 contain the app's id and go from both lists by position, leaving 1 and 4.
  // Entry 4 stays although it repeats entry 1's picture, and number 11 is not taken.
  MenuRead r(R"(<games><common MgLink="m" exitLink="e"/><LandScape/>
    <moregames mgImgLink1="1.png" mgLinkto1="market://details?id=one"
               mgImgLink2="2.png" mgLinkto2="market://details?id=com.kickramp.game"
               mgImgLink3="3.png" mgLinkto3="market://details?id=com.kickramp.game&amp;ref=x"
               mgImgLink4="1.png" mgLinkto4="market://details?id=four"
               mgImgLink5="https://cdn.example/5.png" mgLinkto5="market://details?id=com.kickramp.game"
               mgImgLink11="11.png" mgLinkto11="market://details?id=eleven"/>
  </games>)");
  ASSERT_FALSE(r.error) << r.error->Describe();
  EXPECT_TRUE(r.config.HasMoreGames);
  EXPECT_EQ(r.config.MgImgLinkList, (Strings{"http://cfg.example/ads2018/1.png", "http://cfg.example/ads2018/1.png"}));
  EXPECT_EQ(r.config.MgLinkToList, (Strings{"market://details?id=one", "market://details?id=four"}));
}

TEST(MenuAdConfigReader, AMoreGamesEntryWithoutPictureOrLinkKeepsItsSlot) {
  // Entry 2 has no picture and entry 3 no store link: entry 4's link stays entry 4's, and the app's
  // own entry 5 still goes from both lists at its own position.
  MenuRead r(R"(<games><common MgLink="m" exitLink="e"/><LandScape/>
    <moregames mgImgLink1="1.png" mgLinkto1="market://details?id=one"
               mgLinkto2="market://details?id=two"
               mgImgLink3="3.png"
               mgImgLink4="4.png" mgLinkto4="market://details?id=four"
               mgImgLink5="5.png" mgLinkto5="market://details?id=com.kickramp.game"
               mgImgLink6="6.png" mgLinkto6="market://details?id=six"/>
  </games>)");
  ASSERT_FALSE(r.error) << r.error->Describe();
  const std::string base = "http://cfg.example/ads2018/";
  // Six entries less the app's own fifth leave five in both lists; an absent half is held as "",
  // so index 2 means entry 3 in either list.
  EXPECT_EQ(r.config.MgImgLinkList, (Strings{base + "1.png", "", base + "3.png", base + "4.png", base + "6.png"}));
  EXPECT_EQ(r.config.MgLinkToList, (Strings{"market://details?id=one", "market://details?id=two", "",
                                           "market://details?id=four", "market://details?id=six"}));
}

TEST(MenuAdConfigReader, AMissingOrientationOrLinkStopsTheRead) {
  MenuAdConfig start;
  start.MgImgLinkList = {"kept"};
  struct Case {
    const char* text;
    // Where the read stopped; the attribute is empty when the element itself is missing.
    const char* element;
    const char* attribute;
  } cases[] = {
      {R"(<games><com.kickramp.game mimg="own.png" linkto="x" MgLink="m" exitLink="e"/><moregames mgImgLink1="1.png"/></games>)",
       "LandScape", ""},
      {R"(<games><com.kickramp.game mimg="own.png" linkto="x" exitLink="e"/><LandScape/><moregames mgImgLink1="1.png"/></games>)",
       "com.kickramp.game", "MgLink"},
      {R"(<games><common MgLink="m"/><LandScape/><moregames mgImgLink1="1.png"/></games>)", "common", "exitLink"},
      {R"(<games><LandScape/></games>)", "common", ""},
      {R"(<menu/>)", "games", ""},
  };
  for (const auto& c : cases) {
    MenuRead r(c.text, GameResolution::LandScape, start);
    ASSERT_TRUE(r.error) << c.text;
    EXPECT_EQ(r.error->file, kUrl);
    EXPECT_EQ(r.error->element, c.element) << c.text;
    EXPECT_EQ(r.error->attribute, c.attribute) << c.text;
    // The more-games entries come after the links: untouched.
    EXPECT_EQ(r.config.MgImgLinkList, start.MgImgLinkList) << c.text;
    // False even for the texts that have a moregames element, as the read ended before reaching
    // it.
    EXPECT_FALSE(r.config.HasMoreGames);
  }
}

TEST(MenuAdConfigReader, PicturesFromADownloadedFileStayOnTheWeb) {
  MenuRead r(R"(<games><com.kickramp.game mimg="file:///home/me/secret.png" linkto="x" MgLink="m" exitLink="e"/>
              <LandScape mimg1="https://cdn.example/a.png" linkto1="y"/></games>)");
  ASSERT_FALSE(r.error);
  // The refused picture keeps its slot as "", so link "y" still belongs to index 1, and the read
  // goes on without an error.
  EXPECT_EQ(r.config.MenuAdImgLink, (Strings{"", "https://cdn.example/a.png"}));
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("may not name a local file"), std::string::npos) << r.warnings[0];
}

}  // namespace
}  // namespace kickramp
