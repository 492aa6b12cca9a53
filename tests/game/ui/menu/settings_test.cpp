// The settings page's switches (Settings), the coin shop's offer label (ShopHandler) and the
// object kept across loads (BackButtonScript).
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/host/host.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/ui/menu/back_button_script.h"
#include "game/ui/menu/settings.h"
#include "game/ui/menu/shop_handler.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// Builds a settings component with its sound button image and three highlight objects, then checks
// that stored choices reach the page and that presses reach the preferences. The later tests use a
// world of their own: one shows and hides a shop page to watch its label being filled, the other
// reloads a scene to count the surviving copies of an object. Order matters in all of them, since
// components read their inputs when they start or are shown.
class SettingsPage : public ::testing::Test {
 protected:
  Settings* Make() {
    kr::Engine& e = w.E();
    kr::Object* o = e.CreateObject("SoundButton");
    auto* s = o->AddComponent<Settings>();
    // The order is part of the contract: index 0 is the off picture and index 1 the on picture, as
    // the toggle test reads them back.
    s->SoundSprites = {kr::AssetRef{"ui/sound_off.png"}, kr::AssetRef{"ui/sound_on.png"}};
    s->SoundButn = o->AddComponent<kr::Image>();
    s->steer = e.CreateObject("Steer", o);
    s->arrow = e.CreateObject("Arrow", o);
    s->tilt = e.CreateObject("Tilt", o);
    // Gives the new component a frame to start, which is when the stored steering choice reaches
    // the highlights. Preferences meant to affect that must be set before Make is called.
    w.Frames(1);
    return s;
  }
  // Joins the names of all active highlights, so two lit at once give a text such as "steerarrow"
  // and none gives an empty one; either fails a comparison with a single name.
  std::string Highlight(const Settings& s) const {
    std::string out;
    if (s.steer->ActiveSelf()) out += "steer";
    if (s.arrow->ActiveSelf()) out += "arrow";
    if (s.tilt->ActiveSelf()) out += "tilt";
    return out;
  }

  test::GameWorld w;
};

TEST_F(SettingsPage, TheStoredSteeringChoiceIsHighlighted) {
  struct Row {
    int stored;
    const char* shown;
  };
  // 0 is tilt and 1 is steer; everything else tried falls to arrow, both the regular 2 and the
  // out-of-range 5 and -1.
  for (const Row& r : {Row{0, "tilt"}, Row{1, "steer"}, Row{2, "arrow"}, Row{5, "arrow"}, Row{-1, "arrow"}}) {
    SCOPED_TRACE(r.stored);
    w.Launch();
    w.P().SetInt(StaticVariables::sv_iprefControls, r.stored);
    EXPECT_EQ(Highlight(*Make()), r.shown);
  }
}

TEST_F(SettingsPage, EachChoiceStoresItsSchemeAndMovesTheHighlight) {
  Settings* s = Make();
  s->Steering();
  EXPECT_EQ(keys::Controls.Get(w.P()), 1);
  EXPECT_EQ(Highlight(*s), "steer");
  s->Arrow();
  EXPECT_EQ(keys::Controls.Get(w.P()), 2);
  EXPECT_EQ(Highlight(*s), "arrow");
  s->Tilt();
  EXPECT_EQ(keys::Controls.Get(w.P()), 0);
  EXPECT_EQ(Highlight(*s), "tilt");
}

TEST_F(SettingsPage, TheTogglesFlipTheirKeysAndTheSprite) {
  Settings* s = Make();
  // An absent key is not "true": the first press switches it on.
  s->MuteSound();
  EXPECT_EQ(w.P().GetString("soundKey", ""), "true");
  EXPECT_EQ(s->SoundButn->sprite.path, "ui/sound_on.png");
  // The second press finds "true" stored and writes "false", so the key stays present as text and
  // is not removed.
  s->MuteSound();
  EXPECT_EQ(w.P().GetString("soundKey", ""), "false");
  EXPECT_EQ(s->SoundButn->sprite.path, "ui/sound_off.png");

  // Music starts from a stored on, so its first press writes "false". Both toggles draw on the
  // same image, which the sound presses left on the off picture, so it is the second press here
  // that changes the picture.
  keys::MusicKey.Set(w.P(), true);
  s->MuteMusic();
  EXPECT_EQ(w.P().GetString("musicKey", ""), "false");
  EXPECT_EQ(s->SoundButn->sprite.path, "ui/sound_off.png");
  s->MuteMusic();
  EXPECT_EQ(w.P().GetString("musicKey", ""), "true");
  EXPECT_EQ(s->SoundButn->sprite.path, "ui/sound_on.png");
}

TEST_F(SettingsPage, ThePrivacyButtonOpensTheConfiguredPage) {
  // The address comes from the engine's settings under the component's own key, and the host
  // service that records opened links must exist before the button is pressed.
  w.E().GetSettings().SetString(Settings::kPrivacyUrlKey, "https://example.org/privacy");
  auto* host = w.E().AddService(std::make_unique<kr::Host>(w.E(), kr::HostOptions{.headless = true}));
  Make()->Prviacy();
  ASSERT_EQ(host->OpenedLinks().size(), 1u);
  EXPECT_EQ(host->OpenedLinks()[0], "https://example.org/privacy");
}

TEST(ShopPage, TheFreeVideoOfferShowsItsCoinsEachTimeThePageShows) {
  test::GameWorld w;
  kr::Object* page = w.E().CreateObject("Shop");
  // The page is hidden while the shop component is added and its label assigned, so the label is
  // in place when the page is first shown.
  page->SetActive(false);
  auto* shop = page->AddComponent<ShopHandler>();
  auto* label = w.E().CreateObject("Coins", page)->AddComponent<kr::Text>();
  shop->txt_CoinPack1_Coin = label;
  page->SetActive(true);
  EXPECT_EQ(label->text, "1000");
  // Emptied so that the second check can pass only if showing the page again writes the label
  // anew.
  label->SetText("");
  page->SetActive(false);
  page->SetActive(true);
  EXPECT_EQ(label->text, "1000");
}

TEST(BackButton, OnlyTheFirstCopySurvivesSceneLoads) {
  test::GameWorld w;
  w.Write("scenes/back.json", R"({ "objects": [ { "name": "Back", "components": [ { "type": "BackButtonScript" } ] } ] })");
  w.Write("scenes/scenes.json", R"({ "scenes": [ { "name": "A", "file": "scenes/back.json" } ] })");
  // Every load brings another copy from the scene file. From the second load on, the kept one and
  // the new one meet, and after one frame the count must be back to one.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(w.E().LoadSceneNow("A"));
    w.Frames(1);
    EXPECT_EQ(w.E().FindAll<BackButtonScript>().size(), 1u) << "after load " << i;
  }
}

}  // namespace
}  // namespace kickramp
