// Cross-promotion: the menu ad page's once-only showing and its link, the more-games list going
// round its tiles with every store link kept with its own entry, the mini video tiles' gates and
// their turn over the cached videos, and the game ad's video cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ad_manager_world.h"
#include "engine/ui/raw_image.h"
#include "game/ads/internal_advertisement.h"
#include "game/ads/menu_ad_page_handler.h"
#include "game/ads/mini_video_ad_controller.h"
#include "game/ads/more_games_handler.h"
#include "game/ads/video_controller.h"
#include "game/config/xml_load_handler.h"

namespace kickramp {
namespace {

using test::AdManagerWorld;
using Page = AdManager::PageType;

// Each call makes a new texture object, so tests can tell pictures apart by pointer alone,
// although all of them are the same two by two pixels.
kr::TexturePtr Picture() { return std::make_shared<kr::Texture>(2, 2); }

// A later launch: the configuration loader's values stand in place (it fetches nothing here), the
// ad object is started.
struct PromoWorld {
  // The stored launch count and welcome gift are written before the ad object is added, since it
  // starts in the frame run at the end. The loader's Instance is also set by then, so start-up
  // code that looks for the configuration finds this one.
  PromoWorld() {
    keys::SessionCount.Set(w.P(), 1);
    keys::IsGotWelcomeGift.Set(w.P(), true);
    kr::Object* cfg = w.E().CreateObject("Config");
    cfg->SetActive(false);
    loader = cfg->AddComponent<XMLLoadHandler>();
    XMLLoadHandler::Instance = loader;
    m = w.AddAdObject();
    w.Frames(1);
  }
  // Instance is static and outlives the world. This body runs before the members are destroyed, so
  // the pointer is cleared while the loader still exists and the next test cannot pick up a
  // dangling one.
  ~PromoWorld() { XMLLoadHandler::Instance = nullptr; }
  kr::Host& Host() { return *w.E().GetService<kr::Host>(); }
  // Writes a five-byte file into the data folder and returns its full path. The fetch test relies
  // on that size to tell a fresh copy from its own four-byte marker.
  std::string DataFile(const std::string& name) {
    const std::string dir = w.E().GetPaths().data;
    std::ofstream(dir + "/" + name) << "video";
    return dir + "/" + name;
  }
  AdManagerWorld w;
  XMLLoadHandler* loader = nullptr;
  AdManager* m = nullptr;
};

// Runs twice in separate worlds, once with the once-only switch on and once with it off.
// Everything up to the first closing must be the same in both, and only the second request for the
// page may differ.
TEST(MenuAdPage, ShowsOnceOnTheMenuThenOpensItsLinkAndStepsToTheNextAd) {
  for (int onlyOnce : {1, 0}) {
    SCOPED_TRACE(onlyOnce);
    PromoWorld pw;
    kr::Object* o = pw.w.E().CreateObject("MenuAdPage");
    auto* page = o->AddComponent<MenuAdPageHandler>();
    // Both image fields share one RawImage, so the check on MenuAdImgNew holds whichever of the
    // two the page fills.
    page->MenuAdImgNew = page->MenuAdImg = pw.w.E().CreateObject("Picture", o)->AddComponent<kr::RawImage>();
    page->CloseBtn = pw.w.E().CreateObject("Close", o);
    page->OnCreate();  // the page's objects are in place now
    const kr::TexturePtr a = Picture(), b = Picture();
    // Pictures and links are parallel lists: index 0 pairs picture a with link a, index 1 pairs b
    // with b. Keep them in step when adding an ad.
    pw.loader->Images.MenuAdTextures = {a, b};
    pw.loader->MenuAds.MenuAdLinkTo = {"market://details?id=a", "market://details?id=b"};
    pw.loader->Common.IsMenuAdOnlyOnce = onlyOnce;
    pw.m->SetCurrentMenuAdIndex();

    pw.m->RunActions(Page::Menu, 1, 0);
    ASSERT_TRUE(page->IsOpen());
    EXPECT_EQ(page->MenuAdImgNew->texture, a);
    EXPECT_TRUE(pw.m->IsMenuadloaded);
    // 2.4 s is just short of the 2.5 s lock. The further 0.6 s brings the total to 3.0 s, which
    // leaves half a second for the button to grow to full size.
    pw.w.Seconds(2.4);
    EXPECT_FLOAT_EQ(page->CloseBtn->LocalScale().x, 0) << "no way out for 2.5 s";
    pw.w.Seconds(0.6);
    EXPECT_NEAR(page->CloseBtn->LocalScale().x, 1, 1e-3);
    // One click does three things that the next lines check: it opens the link of the ad on show,
    // closes the page and moves the index from 0 to 1.
    page->MenuAdClick();
    ASSERT_EQ(pw.Host().OpenedLinks().size(), 1u);
    EXPECT_EQ(pw.Host().OpenedLinks()[0], "market://details?id=a");
    EXPECT_FALSE(page->IsOpen());
    EXPECT_FALSE(pw.m->IsMenuadloaded);
    EXPECT_EQ(pw.m->CurrentMenuAdIndex, 1) << "closing steps to the next ad";

    // The same request again. With the switch on the page stays shut; with it off the page opens
    // on picture b, because the index is now 1.
    pw.m->RunActions(Page::Menu, 1, 0);
    EXPECT_EQ(page->IsOpen(), onlyOnce == 0);
    if (page->IsOpen()) {
      EXPECT_EQ(page->MenuAdImgNew->texture, b);
    }
  }
}

// Three tiles over entries of which the second has no picture: each opening shows the next tile,
// and a tile opens its own entry's link.
struct ListWorld : PromoWorld {
  // The base constructor has already run, so the loader and the ad object exist. OnCreate is
  // called by hand only after the tiles are in MGList, and CreateMGList comes last because it
  // works from the links and pictures set just before it.
  ListWorld() {
    pw_list = w.E().CreateObject("MoreGamesList");
    list = pw_list->AddComponent<MoreGamesHandler>();
    for (int i = 0; i < 3; ++i) {
      kr::Object* t = w.E().CreateObject("Tile" + std::to_string(i + 1), pw_list);
      auto* tile = t->AddComponent<Internaladvertisement>();
      tile->Gameimage = t->AddComponent<kr::RawImage>();
      // Tile i takes the enum value i, which ties it to entry i of the link and picture lists.
      tile->Advertisementgames = static_cast<Internaladvertisement::Games>(i);
      // All five built-in links are the same search link, so opening an entry's own link later
      // proves that it came from the configuration and not from the tile.
      tile->Gamenavigationlinks.assign(5, "market://search?q=pub:Pellomar");
      tiles.push_back(tile);
      list->MGList.emplace_back(t);
    }
    list->OnCreate();
    loader->Common.IsMoreGamesOn = 1;
    loader->MenuAds.MgLinkToList = {"market://details?id=one", "market://details?id=two", "market://details?id=three"};
    // The null keeps its place in the list. Dropping it would move the third picture to index 1
    // and pair it with the second link.
    loader->Images.MgImgList = {Picture(), nullptr, Picture()};
    loader->Callbacks.CreateMGList(3);
  }
  kr::Object* pw_list = nullptr;
  MoreGamesHandler* list = nullptr;
  std::vector<Internaladvertisement*> tiles;
};

TEST(MoreGamesList, EachOpeningShowsTheNextTileAndATileOpensItsOwnEntrysLink) {
  ListWorld lw;
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    lw.m->ShowLCMoreGames();
    ASSERT_TRUE(lw.list->IsOpen());
    shown.push_back(keys::LastShownMGIndex.Get(lw.w.P()));
    // Index 2 comes up once in four openings, so exactly one link is opened in the whole test.
    if (shown.back() == 2) {
      EXPECT_TRUE(lw.tiles[2]->GetObject().ActiveSelf());
      lw.tiles[2]->OpenGameLink();
    }
    if (shown.back() == 1) {
      EXPECT_FALSE(lw.tiles[1]->GetObject().ActiveSelf()) << "its picture never arrived";
    }
    lw.m->HideLCMoreGames();
    EXPECT_FALSE(lw.list->IsOpen());
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
  ASSERT_EQ(lw.Host().OpenedLinks().size(), 1u);
  EXPECT_EQ(lw.Host().OpenedLinks()[0], "market://details?id=three") << "entry 3's link, past the hole";
  EXPECT_EQ(lw.tiles[0]->Gameimage->texture, lw.loader->Images.MgImgList[0]);
}

TEST(MoreGamesList, TilesHideWhileMoreGamesAreOffAndTheListNeedsEntries) {
  ListWorld lw;
  lw.loader->Common.IsMoreGamesOn = 0;
  lw.m->ShowLCMoreGames();
  EXPECT_TRUE(lw.list->IsOpen());
  for (Internaladvertisement* t : lw.tiles) EXPECT_FALSE(t->GetObject().ActiveSelf());
  lw.m->HideLCMoreGames();
  // Only the pictures are cleared and the links stay, so an empty picture list alone is enough to
  // keep the page shut.
  lw.loader->Images.MgImgList.clear();
  lw.m->ShowLCMoreGames();
  EXPECT_FALSE(lw.list->IsOpen());
}

TEST(MiniVideoTile, GatesBySessionOnTheMenuAndByPlayTimeOnResultPagesOfTheFirstLaunch) {
  struct Case {
    Page page;
    double seconds;
    int session;
    bool open;
  };
  // Mini videos from launch 2 on the menu, and after 60 s of the first launch on result pages.
  const Case cases[] = {
      {Page::Menu, 500, 1, false}, {Page::Menu, 0, 2, true},    {Page::LC, 59, 1, false}, {Page::LC, 60, 1, true},
      {Page::LF, 10, 1, false},    {Page::LF, 10, 2, true},     {Page::Upgrade, 0, 1, true},
  };
  // The last two arguments are the first launch allowed on the menu and the seconds needed on
  // result pages. The limit is inclusive: 59 s is refused and 60 s passes. On launch 2 a result
  // page opens after only 10 s, while 500 s of play does not open the menu's gate on launch 1.
  for (const Case& c : cases)
    EXPECT_EQ(MiniVideoAdController::GateOpen(c.page, c.seconds, c.session, 2, 60), c.open)
        << static_cast<int>(c.page) << " at " << c.seconds << " s of launch " << c.session;
}

TEST(MiniVideoTile, EachShowingPlaysTheNextCachedVideoAndATapOpensItsLink) {
  PromoWorld pw;
  CommonConfig& c = pw.loader->Common;
  c.MiniGameAdsLinkToList = {"market://details?id=a", "market://details?id=b", "market://details?id=c"};
  // The list holds zero-based entries, while the file name keys count from 1. The first turn reads
  // position 0, which holds 2, and so plays Mini3.MP4 and links to c.
  c.MiniGameAdsDownloadedIndexList = {2, 0, 1};  // in the order they arrived
  for (int n = 1; n <= 3; ++n) {
    keys::MiniGameVideoFileName.Set(pw.w.P(), n, "Mini" + std::to_string(n) + ".MP4");
    pw.DataFile("Mini" + std::to_string(n) + ".MP4");
  }
  kr::Object* holder = pw.w.E().CreateObject("MiniVideoAd");
  // Each activation counts as a showing, so the holder stays off until the tile has its image and
  // page type.
  holder->SetActive(false);
  auto* tile = holder->AddComponent<MiniVideoAdController>();
  tile->m_rawImage = pw.w.E().CreateObject("Tile", holder)->AddComponent<kr::RawImage>();
  // The upgrade page's gate is open even at 0 s of the first launch, so only the turn and the
  // cached files decide what happens here.
  tile->currentPageType = Page::Upgrade;
  std::vector<int> stored;
  for (int i = 0; i < 4; ++i) {
    holder->SetActive(true);
    EXPECT_TRUE(tile->IsShowing());
    stored.push_back(keys::MiniGameAdIndex.Get(pw.w.P()));
    if (i == 0) tile->OpenMiniAdLink();
    holder->SetActive(false);
  }
  // The stored value is the position of the next turn, counted up after each showing. After 3 the
  // turn goes back to position 0 and 1 is stored again.
  EXPECT_EQ(stored, (std::vector<int>{1, 2, 3, 1}));
  ASSERT_EQ(pw.Host().OpenedLinks().size(), 1u);
  EXPECT_EQ(pw.Host().OpenedLinks()[0], "market://details?id=c") << "the first cached video is entry 3";

  std::filesystem::remove(pw.w.E().GetPaths().data + "/Mini1.MP4");
  // Position 1 of the downloaded list holds entry 0, whose file is Mini1.MP4, the one just
  // removed.
  keys::MiniGameAdIndex.Set(pw.w.P(), 1);  // the turn of entry 1, whose file is gone
  holder->SetActive(true);
  EXPECT_FALSE(tile->IsShowing());
}

TEST(GameAdVideo, LoadGameAdFetchesOnlyAMissingFileAndAFailedFetchLeavesNone) {
  PromoWorld pw;
  auto* video = pw.w.E().CreateObject("GameAdVideo")->AddComponent<VideoController>();
  ASSERT_TRUE(pw.m->Hooks.LoadGameAd) << "the ad manager reaches it";
  // The source is a local file reached through a file link, so the fetch needs no network.
  const std::string source = pw.DataFile("source.mp4");
  pw.loader->Common.GameAdsVidoLinkList = {"file://" + source, "file:///nowhere/missing.mp4"};
  keys::GameVideoFileName.Set(pw.w.P(), 1, "GameAd1.MP4");
  keys::GameVideoFileName.Set(pw.w.P(), 2, "GameAd2.MP4");
  const std::string dir = pw.w.E().GetPaths().data;

  pw.m->Hooks.LoadGameAd();
  pw.w.Seconds(1);
  EXPECT_TRUE(std::filesystem::exists(dir + "/GameAd1.MP4"));
  // Four bytes replace the five that were fetched. A second fetch would bring the size back to 5,
  // so a size of 4 shows that the present file was left alone.
  std::ofstream(dir + "/GameAd1.MP4") << "kept";
  pw.m->GameAdIndex = 0;
  video->LoadGameAd();
  pw.w.Seconds(1);
  EXPECT_EQ(std::filesystem::file_size(dir + "/GameAd1.MP4"), 4u) << "a present file is not fetched again";

  // Index 1 uses the file name stored under key 2 and the link that points at no file.
  pw.m->GameAdIndex = 1;
  video->LoadGameAd();
  pw.w.Seconds(1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/GameAd2.MP4"));
}

}  // namespace
}  // namespace kickramp
