// The bundled configuration server: with no address configured the game reads content/server
// through file URLs, and every file there reads to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "game/config/xml_load_handler.h"
#include "game/state/pref_keys.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

namespace fs = std::filesystem;

TEST(BundledServer, TheTemplateReadsEveryBundledFileWithoutAWarning) {
  test::GameWorld w(test::GameWorldOptions{.realContent = true, .physics = false, .tweens = false});
  w.S().SetString("net.reachability", "lan");
  {
    kr::Engine& e = w.E();
    kr::Net* net = e.AddService(std::make_unique<kr::Net>(e.GetSettings(), e.Log()));

    kr::Object* o = e.Instantiate("templates/config/xml_load_handler.json");
    ASSERT_TRUE(o);
    XMLLoadHandler* x = o->GetComponent<XMLLoadHandler>();
    ASSERT_TRUE(x);
    // The template's own DataHandler is the one taken, not a second one.
    EXPECT_EQ(o->GetComponents<DataHandler>().size(), 1u);
    EXPECT_EQ(x->DataHandlerRef.Get(), o->GetComponent<DataHandler>());
    int lists = 0;
    bool everyPicture = false;
    x->Callbacks.CreateMGList = [&](int) {
      ++lists;
      everyPicture = std::all_of(x->Images.MgImgList.begin(), x->Images.MgImgList.end(), [](auto& t) { return t != nullptr; });
    };
    auto done = [&] {
      return x->IsXmlDataLoaded && lists == 1 && x->Common.MiniGameAdsDownloadedIndexList.size() == 3 &&
             !x->Images.MenuAdTextures.empty() &&
             std::all_of(x->Images.MenuAdTextures.begin(), x->Images.MenuAdTextures.end(), [](auto& t) { return t != nullptr; });
    };
    // The list is built once, after its last picture: frames go on a little past that.
    for (int i = 0; i < 600 && !done(); ++i) {
      e.Frame(1.0 / 60.0);
      net->Client().Wait(2);
    }
    for (int i = 0; i < 10; ++i) e.Frame(1.0 / 60.0);
    ASSERT_TRUE(done());
    for (const kr::LogLine& l : e.Log().Lines())
      EXPECT_EQ(l.level, kr::LogLevel::Info) << l.text;

    EXPECT_EQ(x->AllCommonUrl.rfind("file://", 0), 0u);
    // The bundled location answer is not India, so the per-app file's values are merged.
    EXPECT_EQ(x->Common.RotationAdsList, (std::vector<int>{2, 3}));
    EXPECT_EQ(x->Common.SecondaryGameID, "1000002");
    // Three promoted games, each with a game ad and a mini video.
    EXPECT_EQ(x->Common.GameAdsVidoLinkList.size(), 3u);
    for (const std::string& video : x->Common.GameAdsVidoLinkList) EXPECT_TRUE(fs::exists(video.substr(7))) << video;
    EXPECT_EQ(x->MenuAds.MenuAdImgLink.size(), 3u);
    EXPECT_EQ(x->Images.MgImgList.size(), 3u);
    EXPECT_TRUE(everyPicture);
    for (const auto& t : x->Images.MgImgList) EXPECT_TRUE(t);
    EXPECT_TRUE(fs::exists(w.DataDir() + "/" + keys::MiniGameVideoFileName.Get(*e.GetService<kr::Prefs>(), 1)));
  }
}

}  // namespace
}  // namespace kickramp
