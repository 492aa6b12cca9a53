// XMLLoadHandler end to end over loopback HTTP: both files applied, the pictures and the mini-game
// videos fetched, the menu opened when the configuration allows it, and the failures.
#include "game/config/xml_load_handler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config_world.h"
#include "game/state/pref_keys.h"

namespace kickramp {
namespace {

namespace fs = std::filesystem;
using test::ConfigWorld;

std::string Common(const std::string& menuSlot0 = "1", const std::string& mini1 = "MiniGame1",
                   const std::string& addelay = R"(Addelay="45")", const std::string& mini2Video = "../videos/mini_game_2.mp4") {
  return R"(<?xml version="1.0"?>
<GameData>
  <PopUpLvls RateInLvls="2_6" ShareInLvls="3" Unlockupgradevideo="4"/>
  <Coins RateCoins="500" ShareCoins="300"/>
  <AdType RotationType="2_3_5" RotationRewardType="2_3"/>
  <Desc RateDesc="rate" ShareDesc="share"/>
  <Addelay lcaddelay="1" lfaddelay="1" prelfdelay="1" upldelay="2.5" )" + addelay + R"( AdStartdelay="60"/>
  <shareLink urlFB="market://details?id=com.kickramp.game"/>
  <AdIn pages="1_2_0_4_0_6" MenuAdInPages=")" + menuSlot0 + R"(_0_0_0_0" startFrom="2" moregames="1"/>
  <GamesAds video1="../videos/game_ad_1.mp4" videoLink1="market://details?id=g1" FileName1="GameAd1"/>
  <MiniGamesAds AdSessionStartCount="2" AdStartdelay="60"
                video1="../videos/mini_game_1.mp4" videoLink1="market://details?id=m1" FileName1=")" + mini1 + R"("
                video2=")" + mini2Video + R"(" videoLink2="market://details?id=m2" FileName2="MiniGame2"/>
</GameData>)";
}

constexpr const char* kPerApp = R"(<GameData><IP On="1"/><AdType RotationType="3_2" RotationRewardType="3"/>
  <UnityAds ID="7777777"/></GameData>)";

constexpr const char* kMenuAds = R"(<games>
  <com.kickramp.game mimg="../images/menu_ad_own.png" linkto="market://details?id=own.ad" MgLink="market://mg" exitLink=""/>
  <LandScape mimg1="../images/menu_ad_1.png" linkto1="market://details?id=one"
             mimg2="../images/menu_ad_2.png" linkto2="market://details?id=two"/>
  <moregames mgImgLink1="../images/more_games_1.png" mgLinkto1="market://details?id=a"
             mgImgLink2="../images/more_games_2.png" mgLinkto2="market://details?id=b"
             mgImgLink3="../images/more_games_1.png" mgLinkto3="market://details?id=c"/>
</games>)";

// What the consumers were told.
struct Told {
  std::vector<bool> initialAdIndex;
  std::vector<bool> openedWithFirstPicture;  // one entry per OpenMenuScene(0, true)
  int currentMenuAd = 0;
  kr::TexturePtr menuAdPicture;
  std::vector<int> createdLists;
  bool listHadEveryPicture = false;  // when it was built
};

// A configuration server tree, the loader on the ad object, and what it told the consumers.
struct LoaderRig {
  void Serve(const std::string& common = Common()) {
    w.Write("ads2018/allcomman.xml", common);
    w.Write("ads2018/Driving.xml", kMenuAds);
    w.Write("apps/com.kickramp.game.xml", kPerApp);
    w.Write("location/json", R"({"country":"Netherlands"})");
    for (const char* f : {"images/menu_ad_own.png", "images/menu_ad_1.png", "images/menu_ad_2.png", "images/more_games_1.png",
                          "images/more_games_2.png", "videos/mini_game_1.mp4", "videos/mini_game_2.mp4", "videos/game_ad_1.mp4"})
      w.CopyBundled(f);
  }

  // The loader on an inactive object, so that its scene values can be set before it is created.
  XMLLoadHandler* Add(GameCategory category = GameCategory::Driving, bool welcomeShowing = false) {
    kr::Object* o = w.E().CreateObject("AdManager");
    o->SetActive(false);
    auto* x = o->AddComponent<XMLLoadHandler>();
    x->Game_Category = category;
    x->Callbacks.SetInitialAdIndex = [this](bool b) { told.initialAdIndex.push_back(b); };
    x->Callbacks.OpenMenuScene = [this, x](float wait, bool fromXml) {
      EXPECT_EQ(wait, 0.0f);
      EXPECT_TRUE(fromXml);
      told.openedWithFirstPicture.push_back(!x->Images.MenuAdTextures.empty() && x->Images.MenuAdTextures[0]);
    };
    x->Callbacks.SetCurrentMenuAdIndex = [this] { ++told.currentMenuAd; };
    x->Callbacks.SetMenuAdImgNew = [this](const kr::TexturePtr& t) { told.menuAdPicture = t; };
    x->Callbacks.IsCreatedMGList = [this] { return !told.createdLists.empty(); };
    x->Callbacks.CreateMGList = [this, x](int count) {
      told.createdLists.push_back(count);
      told.listHadEveryPicture = std::all_of(x->Images.MgImgList.begin(), x->Images.MgImgList.end(),
                                             [](const kr::TexturePtr& t) { return t != nullptr; });
    };
    x->Callbacks.IsWelcomePageShowing = [welcomeShowing] { return welcomeShowing; };
    o->SetActive(true);
    return x;
  }

  long Asked(const std::string& path) {
    const auto r = w.Server().Requests();
    return std::count(r.begin(), r.end(), path);
  }

  ConfigWorld w;
  Told told;
};

class XmlLoadHandlerTest : public ::testing::Test, protected LoaderRig {};

TEST_F(XmlLoadHandlerTest, AppliesBothFilesAndFetchesEachPictureAndVideoOnce) {
  Serve();
  w.UseLoopback();
  XMLLoadHandler* x = Add();
  ASSERT_EQ(XMLLoadHandler::Instance.Get(), x);
  ASSERT_TRUE(x->DataHandlerRef);
  EXPECT_EQ(x->MenuAdUrl, w.BaseUrl() + "ads2018/Driving.xml");
  EXPECT_FALSE(x->IsXmlDataLoaded);
  w.Settle();

  ASSERT_TRUE(x->IsXmlDataLoaded);
  // The per-app override is merged (not in India) and its identifier taken.
  EXPECT_EQ(x->Common.RotationAdsList, (std::vector<int>{3, 2}));
  EXPECT_EQ(x->Common.SecondaryGameID, "7777777");
  EXPECT_EQ(x->Common.RatingPopInLevels, (std::vector<int>{2, 6}));
  EXPECT_FLOAT_EQ(x->Common.LsAdDelay, 2.5f);
  EXPECT_FLOAT_EQ(x->Common.LastAdShownTime, -45.0f);
  EXPECT_EQ(told.initialAdIndex, (std::vector<bool>{true}));

  // Menu ads: the own entry first, all three pictures present, the first handed to the page.
  ASSERT_EQ(x->MenuAds.MenuAdImgLink.size(), 3u);
  ASSERT_EQ(x->Images.MenuAdTextures.size(), 3u);
  for (const auto& t : x->Images.MenuAdTextures) ASSERT_TRUE(t);
  EXPECT_EQ(told.menuAdPicture, x->Images.MenuAdTextures[0]);
  EXPECT_EQ(told.currentMenuAd, 1);
  EXPECT_EQ(x->MenuAds.MgLink, "market://mg");

  // More games: entry 3 repeats entry 1's address and shares its picture; the list is built once.
  ASSERT_EQ(x->Images.MgImgList.size(), 3u);
  ASSERT_TRUE(x->Images.MgImgList[0]);
  ASSERT_TRUE(x->Images.MgImgList[1]);
  EXPECT_EQ(x->Images.MgImgList[2], x->Images.MgImgList[0]);
  EXPECT_EQ(x->IsFoundMGLink(2), 0);
  EXPECT_EQ(x->IsFoundMGLink(1), -1);
  EXPECT_EQ(x->NextMGIndex, 3);
  EXPECT_EQ(Asked("/images/more_games_1.png"), 1);
  EXPECT_EQ(told.createdLists, (std::vector<int>{3}));
  EXPECT_TRUE(told.listHadEveryPicture);

  // Mini-game videos are files in the data folder under their stored names; the game ad is not
  // fetched here, only named.
  std::vector<int> present = x->Common.MiniGameAdsDownloadedIndexList;
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, (std::vector<int>{0, 1}));
  EXPECT_EQ(keys::MiniGameVideoFileName.Get(w.P(), 1), "MiniGame1.MP4");
  EXPECT_EQ(keys::MiniGameVideoFileName.Get(w.P(), 2), "MiniGame2.MP4");
  EXPECT_EQ(keys::GameVideoFileName.Get(w.P(), 1), "GameAd1.MP4");
  EXPECT_EQ(fs::file_size(w.DataDir() + "/MiniGame1.MP4"), fs::file_size(w.ServerPath("videos/mini_game_1.mp4")));
  EXPECT_EQ(Asked("/videos/game_ad_1.mp4"), 0);

  // The next start fetches the files again but not the videos, which are listed at once.
  w.Launch();
  told = {};
  XMLLoadHandler* again = Add();
  w.Settle();
  ASSERT_TRUE(again->IsXmlDataLoaded);
  EXPECT_EQ(again->Common.MiniGameAdsDownloadedIndexList.size(), 2u);
  EXPECT_EQ(Asked("/videos/mini_game_1.mp4"), 1);
  EXPECT_EQ(Asked("/videos/mini_game_2.mp4"), 1);
  EXPECT_EQ(Asked("/ads2018/allcomman.xml"), 2);
}

TEST_F(XmlLoadHandlerTest, ARenamedVideoIsFetchedAgainAndItsOldFileGoes) {
  Serve(Common("1", "First"));
  w.UseLoopback();
  Add();
  w.Settle();
  ASSERT_TRUE(fs::exists(w.DataDir() + "/First.MP4"));

  w.Write("ads2018/allcomman.xml", Common("1", "Second"));
  w.Launch();
  XMLLoadHandler* x = Add();
  w.Settle();
  EXPECT_FALSE(fs::exists(w.DataDir() + "/First.MP4"));
  EXPECT_TRUE(fs::exists(w.DataDir() + "/Second.MP4"));
  EXPECT_EQ(keys::MiniGameVideoFileName.Get(w.P(), 1), "Second.MP4");
  EXPECT_EQ(Asked("/videos/mini_game_1.mp4"), 2);
  EXPECT_EQ(x->Common.MiniGameAdsDownloadedIndexList.size(), 2u);
}

TEST_F(XmlLoadHandlerTest, NamesAndAddressesFromTheServerStayInsideTheDataFolder) {
  w.CopyBundled("videos/mini_game_2.mp4", "private/secret.mp4");
  const std::string localFile = FileUrl(w.ServerPath("private/secret.mp4"));
  Serve(Common("1", "../../escaped", R"(Addelay="45")", localFile));
  w.UseLoopback();
  XMLLoadHandler* x = Add();
  w.Settle();
  ASSERT_TRUE(x->IsXmlDataLoaded);
  // Entry 1's name leaves the folder: no name stored, nothing fetched. Entry 2's address is a
  // file of the device named by a downloaded document: not copied.
  EXPECT_FALSE(w.P().HasKey("MiniGameVideoFileName_1"));
  EXPECT_EQ(Asked("/videos/mini_game_1.mp4"), 0);
  EXPECT_EQ(x->Common.MiniGameAdsVidoLinkList[1], "");
  EXPECT_FALSE(fs::exists(w.DataDir() + "/MiniGame2.MP4"));
  EXPECT_TRUE(x->Common.MiniGameAdsDownloadedIndexList.empty());
  for (const auto& e : fs::recursive_directory_iterator(fs::path(w.DataDir()).parent_path()))
    EXPECT_EQ(e.path().filename().string().find("escaped"), std::string::npos) << e.path();
  EXPECT_TRUE(w.E().Log().Contains("\"../../escaped\" of entry 1 is not a plain file name"));
  EXPECT_TRUE(w.E().Log().Contains("may not name a local file"));
}

TEST_F(XmlLoadHandlerTest, TheFirstMenuAdPictureGatesTheOthers) {
  Serve();
  w.UseLoopback().SetOverride("/images/menu_ad_own.png", kr::FixtureOverride{500, 0, std::nullopt, ""});
  XMLLoadHandler* x = Add();
  w.Settle();
  ASSERT_EQ(x->Images.MenuAdTextures.size(), 3u);
  for (const auto& t : x->Images.MenuAdTextures) EXPECT_FALSE(t);
  EXPECT_EQ(Asked("/images/menu_ad_1.png"), 0);
  EXPECT_EQ(Asked("/images/menu_ad_2.png"), 0);
  EXPECT_FALSE(told.menuAdPicture);
  EXPECT_EQ(told.currentMenuAd, 0);
  // The more-games chain is separate and goes on.
  EXPECT_EQ(told.createdLists, (std::vector<int>{3}));
}

TEST_F(XmlLoadHandlerTest, AFailingMoreGamesPictureLeavesItsSlotAndTheChainGoesOn) {
  Serve();
  w.UseLoopback().SetOverride("/images/more_games_1.png", kr::FixtureOverride{503, 0, std::nullopt, ""});
  XMLLoadHandler* x = Add();
  w.Settle();
  ASSERT_EQ(x->Images.MgImgList.size(), 3u);
  EXPECT_FALSE(x->Images.MgImgList[0]);
  EXPECT_TRUE(x->Images.MgImgList[1]);
  // Entry 3 has no present twin to borrow from, so it asks for itself.
  EXPECT_FALSE(x->Images.MgImgList[2]);
  EXPECT_EQ(Asked("/images/more_games_1.png"), 2);
  EXPECT_EQ(told.createdLists, (std::vector<int>{3}));
}

TEST_F(XmlLoadHandlerTest, AFailingServerLeavesTheBuiltInValuesAndRestartsTheRotations) {
  w.UseLoopback();
  for (const char* path : {"/location/json", "/apps/com.kickramp.game.xml", "/ads2018/allcomman.xml", "/ads2018/Driving.xml"})
    w.Server().SetOverride(path, kr::FixtureOverride{500, 0, std::string("server fault"), ""});
  XMLLoadHandler* x = Add();
  w.Settle();
  const CommonConfig defaults;
  EXPECT_FALSE(x->IsXmlDataLoaded);
  EXPECT_EQ(told.initialAdIndex, (std::vector<bool>{true}));
  EXPECT_EQ(x->Common.RotationAdsList, defaults.RotationAdsList);
  EXPECT_EQ(x->Common.AdDelay, defaults.AdDelay);
  EXPECT_EQ(x->Common.AdInPages, defaults.AdInPages);
  EXPECT_TRUE(x->MenuAds.MenuAdImgLink.empty());
  EXPECT_TRUE(x->Images.MenuAdTextures.empty());
  EXPECT_TRUE(told.createdLists.empty());
  EXPECT_EQ(w.Server().Requests().size(), 4u);
}

TEST_F(XmlLoadHandlerTest, AMalformedCommonFileKeepsWhatItAppliedAndIsNotLoaded) {
  Serve(Common("1", "MiniGame1", R"(Addelay="ninety")"));
  w.UseLoopback();
  XMLLoadHandler* x = Add();
  w.Settle();
  EXPECT_FALSE(x->IsXmlDataLoaded);
  EXPECT_EQ(x->Common.RateCoins, 500);
  EXPECT_FLOAT_EQ(x->Common.LsAdDelay, 2.5f);
  EXPECT_EQ(x->Common.AdDelay, CommonConfig{}.AdDelay);
  // The stop came before "AdIn": no restart of the rotations, no video named.
  EXPECT_TRUE(told.initialAdIndex.empty());
  EXPECT_FALSE(w.P().HasKey("MiniGameVideoFileName_1"));
  EXPECT_TRUE(w.E().Log().Contains(w.BaseUrl() + R"(ads2018/allcomman.xml: element "Addelay" attribute "Addelay": "ninety" is not an integer)"));
  // The menu-ad file is independent of it.
  EXPECT_EQ(x->Images.MenuAdTextures.size(), 3u);
}

TEST_F(XmlLoadHandlerTest, WithoutANetworkTheMenuAdFileIsNotAsked) {
  Serve();
  w.UseLoopback();
  XMLLoadHandler* x = Add();
  x->Callbacks.isWifi_OR_Data_Availble = [] { return false; };
  w.Settle();
  EXPECT_EQ(Asked("/ads2018/Driving.xml"), 0);
  EXPECT_TRUE(x->IsXmlDataLoaded);
  EXPECT_TRUE(x->Images.MenuAdTextures.empty());

  // Offline for the net service too: nothing is asked, and the rotations restart as they are.
  ConfigWorld offline;
  offline.S().SetString("net.reachability", "none");
  offline.UseFileUrls();
  kr::Object* o = offline.E().CreateObject("AdManager");
  auto* y = o->AddComponent<XMLLoadHandler>();
  int restarts = 0;
  y->Callbacks.SetInitialAdIndex = [&](bool) { ++restarts; };
  offline.Settle();
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(offline.E().Log().Contains("the menu-ad file is not requested"));
}

TEST_F(XmlLoadHandlerTest, TheCategoryPicksTheMenuAdFile) {
  Serve();
  w.UseLoopback();
  XMLLoadHandler* x = Add(GameCategory::Other);
  w.Settle();
  EXPECT_EQ(x->MenuAdUrl, w.BaseUrl() + "ads2018/Innovative.xml");
  EXPECT_EQ(Asked("/ads2018/Innovative.xml"), 1);
  EXPECT_EQ(Asked("/ads2018/Driving.xml"), 0);
}

struct MenuCase {
  const char* name;
  const char* slot0;
  bool accepted;  // "IsGotWelcomeGift" holds "true"
  bool showing;   // the welcome page is up
  std::vector<bool> opened;  // per call: the first menu-ad picture had arrived
};

TEST(XmlLoadHandlerMenu, TheMenuOpensAsSoonAsTheConfigurationAllows) {
  const MenuCase cases[] = {
      {"menu ads off on the menu: at the common file", "0", true, false, {false}},
      {"menu ads on: with the first picture", "1", true, false, {true}},
      {"welcome page showing", "0", true, true, {}},
      {"welcome page not accepted yet", "1", false, false, {}},
      {"a slot value that is neither", "2", true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoaderRig f;
    f.Serve(Common(c.slot0));
    // Without menu ads on the menu no picture is listed, so only the common file's check can
    // open it (a picture arriving first would meet the slot values in force before the file).
    if (std::string(c.slot0) != "1") f.w.Write("ads2018/Driving.xml", "<games/>");
    f.w.UseLoopback();
    if (c.accepted) keys::IsGotWelcomeGift.Set(f.w.P(), true);
    else f.w.P().SetString("IsGotWelcomeGift", "yes");
    XMLLoadHandler* x = f.Add(GameCategory::Driving, c.showing);
    f.w.Settle();
    ASSERT_TRUE(x->IsXmlDataLoaded);
    EXPECT_EQ(f.told.openedWithFirstPicture, c.opened);
  }
}

}  // namespace
}  // namespace kickramp
