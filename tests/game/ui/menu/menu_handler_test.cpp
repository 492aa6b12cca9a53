// The page-state family's small menu: what every start stores, its two pages with their tweens, and
// its buttons by name, with the persistent sound player of the first scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/host/host.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/state/static_variables.h"
#include "game/ui/menu/menu_handler.h"
#include "tests/game/audio/sound_world.h"

namespace kickramp {
namespace {

// Two pages; each has an element that grows in (TweenHandler Scale) with its page's tween-in.
constexpr const char* kMenu = R"(
  { "name": "Pages", "children": [
    { "name": "Main", "components": [ { "type": "PageAnimHandler" } ], "children": [
      { "name": "Panel", "components": [ { "type": "RectTransform" }, { "type": "Image" },
        { "type": "TweenHandler", "m_EffectType": "Scale", "mf_Time": 0.3 } ] } ] },
    { "name": "Settings", "components": [ { "type": "PageAnimHandler" } ], "children": [
      { "name": "Panel", "components": [ { "type": "RectTransform" }, { "type": "Image" },
        { "type": "TweenHandler", "m_EffectType": "Scale", "mf_Time": 0.3 } ] } ] } ] },
  { "name": "Coins", "components": [ { "type": "Text" } ] },
  { "name": "SoundOn" }, { "name": "SoundOff" }, { "name": "SignIn" }, { "name": "SignOut" },
  { "name": "Menu", "components": [ { "type": "MenuHandler", "mg_UIObjs": ["/Pages/Main", "/Pages/Settings"],
    "Text_TotalCoins": "/Coins", "Text_SoundOn": "/SoundOn", "Text_SoundOff": "/SoundOff",
    "spr_SignIn": "/SignIn", "spr_SignOut": "/SignOut" },
    { "type": "PageSet", "pages": ["/Pages/Main", "/Pages/Settings"], "entryStates": ["None", "None"],
      "transitions": ["* Btn_Settings: switch Settings", "* Btn_SetBack: switch Main",
                      "* Btn_Sound: call ChangeSoundState, call checkForSoundButtons after 0.1",
                      "* Btn_MG: call OpenMoreGames", "* Btn_Play: call Play",
                      "* Btn_Rate: call SetSocialButtonVisibility after 1"] } ] }
)";

// Registers a sound scene, the menu scene and an empty loading scene, and lets each test launch
// the game through Open. The preferences last from one launch to the next within a test, which is
// how a test prepares values before the menu starts.
class MenuHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Scene("Start", R"({ "template": "templates/audio/sounds_handler.json", "survives": true })");
    w.Scene("F_Menu", kMenu);
    w.Scene("LoadingScene", R"({ "name": "LoadingStandIn" })");
  }
  void TearDown() override {
    // Both fields are static and keep their values after the engine is gone. The menu's start sets
    // the first and the play button changes the second, so they are put back for the next test.
    StaticVariables::isShowLevelsPage = false;
    StaticVariables::str_SceneToLoad = "MenuScene";
  }
  // A launch through the first scene (with the sound player, or without it) into the menu.
  MenuHandler& Open(bool soundPlayer = true) {
    kr::Engine& e = w.Launch();
    // The host is added before a scene loads, so it is there when the menu starts. It belongs to
    // the engine; the pointer kept here is renewed at each launch and must not be used after the
    // next one.
    host = e.AddService(std::make_unique<kr::Host>(e, kr::HostOptions{true}));
    if (soundPlayer) {
      EXPECT_TRUE(e.LoadSceneNow("Start")) << w.Errors();
    }
    EXPECT_TRUE(e.LoadSceneNow("F_Menu")) << w.Errors();
    w.Frames(1);
    // EXPECT and not ASSERT, because ASSERT returns from the function without a value and cannot
    // be used in one that returns a reference.
    EXPECT_NE(MenuHandler::_instance.Get(), nullptr);
    return *MenuHandler::_instance;
  }
  kr::Object& Obj(const std::string& path) { return *w.E().FindByPath(path); }
  // Pages are shown and hidden by scale and not by their active flag: 1 is shown, 0 is hidden. The
  // panel below a page has a scale of its own, driven by its tween, so the two are read
  // separately.
  float PageScale(const char* page) { return Obj(std::string("/Pages/") + page).LocalScale().x; }
  float PanelHeight(const char* page) { return Obj(std::string("/Pages/") + page + "/Panel").LocalScale().y; }

  test::SoundWorld w;
  kr::Host* host = nullptr;
};

TEST_F(MenuHandlerTest, EveryStartUnlocksTwentyLevelsOpensLevelsNextTimeAndStoresTheArrowButtons) {
  struct Case {
    std::optional<int> unlocked, controls;
  };
  // The cases cover a missing count, one below 20 and one above. The stored values are replaced
  // and not raised or capped, so 50 becomes 20 as well, and the controls end at 2 from missing, 0
  // and 1.
  for (const Case& c : {Case{std::nullopt, std::nullopt}, Case{3, 0}, Case{50, 1}}) {
    SCOPED_TRACE(c.unlocked.value_or(-1));
    // Open sets this flag in each round, so without the reset the later rounds would pass on the
    // value of the first.
    StaticVariables::isShowLevelsPage = false;
    // This launch only gives access to the store. Open launches again over the same store, and the
    // menu then starts with the values written in between.
    w.Launch();
    w.P().DeleteAll();
    if (c.unlocked) w.P().SetInt("UnlockedLevels", *c.unlocked);
    if (c.controls) w.P().SetInt("sv_iprefControls", *c.controls);
    w.P().SetInt("_TotalCoins", 4321);
    Open();
    EXPECT_EQ(w.P().GetInt("UnlockedLevels"), 20);
    EXPECT_EQ(w.P().GetInt("sv_iprefControls"), 2);
    EXPECT_TRUE(StaticVariables::isShowLevelsPage);
    EXPECT_EQ(Obj("/Coins").GetComponent<kr::Text>()->text, "4321");
    EXPECT_FLOAT_EQ(PageScale("Main"), 1);
    EXPECT_FLOAT_EQ(PageScale("Settings"), 0);
  }
}

TEST_F(MenuHandlerTest, TheListenerVolumeAndTheMusicFollowTheSoundStatus) {
  w.Launch();
  StaticVariables::iSoundStatus(w.P(), 0);
  Open();
  EXPECT_FLOAT_EQ(w.audio->MasterVolume(), 0.0f);
  // A status of 0 silences the listener but does not keep the track from starting, so one play is
  // still recorded.
  EXPECT_EQ(w.Silent().CountPlays("sounds/music_menu.ogg"), 1u) << "the menu track, at the status' level";

  StaticVariables::iSoundStatus(w.P(), 1);
  Open(/*soundPlayer=*/false);
  EXPECT_FLOAT_EQ(w.audio->MasterVolume(), 1.0f);
  // The first half has already played the menu track, so an empty list also relies on the new
  // launch beginning with a new record.
  EXPECT_TRUE(w.Silent().Plays().empty()) << "no player, no music: nothing fails";
}

TEST_F(MenuHandlerTest, SettingsAndBackSwitchThePagesWithTheirTweens) {
  MenuHandler& m = Open();
  // The tweens take 0.3 s, so after half a second they have ended and the scales can be compared
  // with exact end values.
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(PanelHeight("Main"), 1) << "the main page grew in";
  m.OnBtnClick("Btn_Settings");
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(PageScale("Main"), 0);
  EXPECT_FLOAT_EQ(PageScale("Settings"), 1);
  EXPECT_FLOAT_EQ(PanelHeight("Settings"), 1);
  EXPECT_FLOAT_EQ(PanelHeight("Main"), 0) << "the main page's tween-out ran";
  m.OnBtnClick("Btn_SetBack");
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(PageScale("Main"), 1);
  EXPECT_FLOAT_EQ(PageScale("Settings"), 0);

  // The menu has two pages, 0 and 1, so these are the nearest invalid indices on either side.
  for (int bad : {-1, 2}) m.Enable_UIObj(bad);
  EXPECT_FLOAT_EQ(PageScale("Main"), 1) << "a page the menu does not have changes nothing";
}

TEST_F(MenuHandlerTest, TheButtonsByName) {
  MenuHandler& m = Open();
  // Clicks are counted from here, so plays during the start do not enter the total at the end.
  const std::size_t clicks = w.Silent().CountPlays("sounds/button.wav");

  m.OnBtnClick("Btn_Sound");
  EXPECT_EQ(StaticVariables::iSoundStatus(w.P()), 0);
  // The press changes the stored status at once, but the sprites are updated by a call delayed by
  // 0.1 s, so they are checked after 0.15 s.
  w.Seconds(0.15);
  EXPECT_FALSE(Obj("/SoundOn").ActiveSelf());
  EXPECT_TRUE(Obj("/SoundOff").ActiveSelf());

  m.OnBtnClick("Btn_MG");
  ASSERT_EQ(host->OpenedLinks().size(), 1u);
  EXPECT_EQ(host->OpenedLinks()[0], "market://search?q=pub:Pellomar");

  for (const char* ignored : {"Btn_FreeCash", "Btn_FreeGift", "Btn_SignIn", "Btn_LB", "Btn_Ach", "Btn_Promo", "Btn_Rate", "Nope"})
    m.OnBtnClick(ignored);
  // "Btn_Rate" does have a transition, a call delayed by one second. The wait goes past it, so a
  // scene or sound change caused by that call would be seen too.
  w.Seconds(1.1);
  EXPECT_EQ(w.E().CurrentSceneName(), "F_Menu");
  EXPECT_EQ(StaticVariables::iSoundStatus(w.P()), 0);

  m.OnBtnClick("Btn_Sound");
  m.OnBtnClick("Btn_Play");
  // The play button writes the target scene during the call; the loading scene itself appears with
  // the frame that follows.
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "F_Upgrade");
  w.Frames(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "LoadingScene");
  // Every press played the click, including the ignored names (with sound off for some: the
  // player still fires the effect at volume 0).
  EXPECT_EQ(w.Silent().CountPlays("sounds/button.wav") - clicks, 12u);
}

TEST_F(MenuHandlerTest, TheSignInSpritesSwap) {
  MenuHandler& m = Open();
  // Both sprites are active in the scene file, so a response has to hide one as well as show the
  // other.
  m.OnSignedInResponse();
  EXPECT_FALSE(Obj("/SignIn").ActiveSelf());
  EXPECT_TRUE(Obj("/SignOut").ActiveSelf());
  m.OnSignedOutResponse();
  EXPECT_TRUE(Obj("/SignIn").ActiveSelf());
  EXPECT_FALSE(Obj("/SignOut").ActiveSelf());
}

}  // namespace
}  // namespace kickramp
