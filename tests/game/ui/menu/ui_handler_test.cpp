// The page-state menu (UIHandler): its transitions by state and button name, the back moves, the
// presses ignored while a page changes, the level carousel's play button and the start of play.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/swipe_selector.h"
#include "game/engagement/daily_bonus_script.h"
#include "game/state/static_variables.h"
#include "game/ui/effects/button_click_animation.h"
#include "game/ui/effects/pop_up_animation_handler.h"
#include "game/ui/menu/ui_handler.h"
#include "tests/game/game_world.h"
#include "tests/game/ui/pages/shipped_page_set.h"

namespace kickramp {
namespace {

// The menu's nine pages, each a pop-up without buttons (its entrance stores the state 0.3 s after
// it starts), and the handler with the shipped menu's page set, settled on the main menu. Pages
// are known here by short names and carry the shipped object names.
class MenuFixture : public ::testing::Test {
 protected:
  // Short name first, object name second. The second must match the names used by the shipped page
  // set, since Build resolves that set's pages through them.
  static constexpr std::pair<const char*, const char*> kPages[] = {
      {"Menu", "MenuPage"},         {"Modes", "ModesPage"},         {"LevelSelect", "LevelsPage"},
      {"Settings", "SettingsPage"}, {"Shop", "ShopPage"},           {"DailyBonus", "DailyBonusPage"},
      {"FreeCash", "FreeCashPage"}, {"Rate1", "Rate1Page"},         {"Rate2", "Rate2Page"}};

  // The statics outlive a single test, so they are set before any handler can read them at its
  // start. The scene list needs LoadingScene because starting play goes through it.
  MenuFixture() {
    StaticVariables::mGameState = eGameState::None;
    StaticVariables::isShowLevelsPage = false;
    DailyBonusScript::isDailyBonusAvaliable = false;
    w.Write("scenes/empty.json", R"({ "objects": [] })");
    w.Write("scenes/scenes.json", R"({ "scenes": [ { "name": "F_Menu", "file": "scenes/empty.json" },
      { "name": "LoadingScene", "file": "scenes/empty.json" } ] })");
    w.E();
  }
  // Puts the shared statics back, including the load target and the mode that the play test
  // changes, so that later tests in the same process do not inherit them.
  ~MenuFixture() override {
    StaticVariables::mGameState = eGameState::None;
    StaticVariables::isShowLevelsPage = false;
    StaticVariables::str_SceneToLoad = "MenuScene";
    StaticVariables::mMode = eMODE::Levels;
    DailyBonusScript::isDailyBonusAvaliable = false;
  }

  // Creates the whole menu under one root but runs no frame. Callers can therefore still set flags
  // or fields after Build and have the handler see them when it starts, as the carousel test does.
  void Build() {
    kr::Engine& e = w.E();
    kr::Object* root = e.CreateObject("MenuRoot");
    std::map<std::string, kr::Object*> byObjectName;
    for (const auto& [name, objectName] : kPages) {
      kr::Object* page = e.CreateObject(objectName, root);
      page->AddComponent<PopUpAnimationHandler>();
      // Pages start hidden, so what is visible later is what the handler or Arrange has shown.
      page->SetActive(false);
      pages[name] = page;
      byObjectName[objectName] = page;
    }
    // The click animation sits on the parent and the plus button is its child. Hiding the child
    // leaves the parent active, so the animation has to be switched off separately, and the table
    // test checks both.
    kr::Object* plusParent = e.CreateObject("CoinCounter", root);
    plusAnim = plusParent->AddComponent<ButtonClickAnimation>();
    plus = e.CreateObject("Plus", plusParent);
    kr::Object* handler = e.CreateObject("UIHandler", root);
    set = handler->AddComponent<PageSet>();
    test::UseShippedPageSet(*set, "templates/pagestate/page_state_menu.json",
                            [&](const std::string& n) { return byObjectName[n]; });
    // The page set and the handler each hold their own reference to the plus button, so both must
    // be given the same object.
    set->obj_PlusButton = plus;
    ui = handler->AddComponent<UIHandler>();
    ui->obj_Menu = pages["Menu"];
    ui->obj_Modes = pages["Modes"];
    ui->obj_LevelSelect = pages["LevelSelect"];
    ui->obj_Settings = pages["Settings"];
    ui->obj_Shop = pages["Shop"];
    ui->obj_DailyBonus = pages["DailyBonus"];
    ui->obj_FreeCash = pages["FreeCash"];
    ui->obj_Rate1 = pages["Rate1"];
    ui->obj_Rate2 = pages["Rate2"];
    ui->obj_PlusButton = plus;
  }

  // Answers in short names and looks at each page's own active flag, so the tests can compare the
  // complete set of visible pages and notice an extra one as well as a missing one.
  std::set<std::string> Shown() const {
    std::set<std::string> out;
    for (const auto& [name, page] : pages)
      if (page->ActiveSelf()) out.insert(name);
    return out;
  }
  // Puts the menu on `page` in `state` at once, as the end of that page's entrance leaves it.
  void Arrange(const std::set<std::string>& shown, eGameState state, eGameState prev) {
    for (const auto& [name, page] : pages) page->SetActive(shown.count(name) != 0);
    StaticVariables::mGameState = state;
    ui->mPrevState = prev;
    // The page the coin shop was opened from, as the press that opened it remembered it.
    if (prev != eGameState::None) set->Push(prev);
  }

  test::GameWorld w;
  std::map<std::string, kr::Object*> pages;
  UIHandler* ui = nullptr;
  PageSet* set = nullptr;
  kr::Object* plus = nullptr;
  ButtonClickAnimation* plusAnim = nullptr;
};

TEST_F(MenuFixture, StartsOnTheMainMenuOrOnTheLevelPageWhenAskedTo) {
  Build();
  // Samples on both sides of the 0.3 s entrance: at 0.2 s the state is still None, at 0.4 s the
  // entrance has stored Menu.
  w.Seconds(0.2);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None) << "the menu is still animating in";
  w.Seconds(0.2);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Menu);
  EXPECT_EQ(Shown(), (std::set<std::string>{"Menu"}));
  EXPECT_TRUE(plus->ActiveSelf());
}

TEST_F(MenuFixture, WithTheLevelPageFlagItOpensTheLevelPageAndSkipsTheMenuAndItsDailyBonus) {
  StaticVariables::isShowLevelsPage = true;
  DailyBonusScript::isDailyBonusAvaliable = true;
  Build();
  // Long enough to pass the moment about one second in when the bonus would be offered, so its
  // absence from the visible pages means it was skipped and not merely late.
  w.Seconds(2);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::LevelSelection);
  EXPECT_EQ(Shown(), (std::set<std::string>{"LevelSelect"}));
}

TEST_F(MenuFixture, TheDailyBonusIsOfferedASecondAfterTheMenuWhenAvailableAndUnclaimed) {
  for (int claimed : {0, 1}) {
    SCOPED_TRACE(claimed);
    DailyBonusScript::isDailyBonusAvaliable = true;
    // Stores the claimed state in the preferences before the handler is built: 0 means unclaimed
    // and lets the offer appear, 1 suppresses it.
    DailyBonusScript::i_DailyBonusClaimedState(w.P(), claimed);
    Build();
    // Checked at 0.9 s and again at 1.4 s, on either side of the offer. In the claimed pass the
    // page must stay hidden at both.
    w.Seconds(0.9);
    EXPECT_FALSE(pages["DailyBonus"]->ActiveSelf());
    w.Seconds(0.5);
    EXPECT_EQ(pages["DailyBonus"]->ActiveSelf(), claimed == 0);
    // The bonus page lies over the menu without a state of its own, which is why its close button
    // is a row of the Menu state in the table below.
    EXPECT_EQ(StaticVariables::mGameState, eGameState::Menu);
    // Pages and handler all hang under this root, so one call removes them. The frame after it
    // lets the removal finish before the next pass builds objects with the same names.
    w.E().Destroy(w.E().Find("MenuRoot"));
    w.Frames(1);
  }
}

// One press and its outcome. The first four fields set up the state, visible pages, remembered
// state and button; the rest are what must hold once the page change has settled. The remembered
// state goes both into the handler's field and, unless it is None, onto the back stack.
struct Transition {
  eGameState from;
  std::set<std::string> shownBefore;
  eGameState prev;
  const char* button;
  eGameState to;
  std::set<std::string> shownAfter;
  eGameState prevAfter;
  bool plusShown;
};

TEST_F(MenuFixture, EveryPressMovesByTheStateAndTheButtonName) {
  using S = eGameState;
  // Opening a page from Menu, or the coin shop from anywhere, records the state left behind:
  // CoinShop in Settings ends in Shop with Settings remembered. Going back does not clear that
  // field, so Back from that shop ends in Settings with Settings still in it. The plus button is
  // expected hidden exactly in the rows that end in Shop.
  const std::vector<Transition> table = {
      {S::Menu, {"Menu"}, S::None, "Play", S::LevelSelection, {"LevelSelect"}, S::Menu, true},
      {S::Menu, {"Menu"}, S::None, "Settings", S::Settings, {"Settings"}, S::Menu, true},
      {S::Menu, {"Menu"}, S::None, "CoinShop", S::Shop, {"Shop"}, S::Menu, false},
      {S::Menu, {"Menu"}, S::None, "Rate", S::Rate, {"Menu", "Rate1"}, S::None, true},
      {S::Menu, {"Menu", "DailyBonus"}, S::None, "DailyBonusClose", S::Menu, {"Menu"}, S::None, true},
      {S::LevelSelection, {"LevelSelect"}, S::None, "Back", S::Menu, {"Menu"}, S::None, true},
      {S::LevelSelection, {"LevelSelect"}, S::None, "CoinShop", S::Shop, {"Shop"}, S::LevelSelection, false},
      {S::Settings, {"Settings"}, S::None, "Back", S::Menu, {"Menu"}, S::None, true},
      {S::Settings, {"Settings"}, S::None, "CoinShop", S::Shop, {"Shop"}, S::Settings, false},
      {S::Shop, {"Shop"}, S::Menu, "Back", S::Menu, {"Menu"}, S::Menu, true},
      {S::Shop, {"Shop"}, S::LevelSelection, "Back", S::LevelSelection, {"LevelSelect"}, S::LevelSelection, true},
      {S::Shop, {"Shop"}, S::Settings, "Back", S::Settings, {"Settings"}, S::Settings, true},
      {S::Shop, {"Shop"}, S::ModeSelection, "Back", S::ModeSelection, {"Modes"}, S::ModeSelection, true},
      // A shop entered some other way has nowhere to go back to: the state stays None.
      {S::Shop, {"Shop"}, S::Rate, "Back", S::None, {}, S::Rate, true},
      {S::Rate, {"Menu", "Rate1"}, S::None, "RateYes", S::Rate, {"Menu", "Rate2"}, S::None, true},
      {S::Rate, {"Menu", "Rate1"}, S::None, "RateNo", S::Menu, {"Menu"}, S::None, true},
      {S::Rate, {"Menu", "Rate2"}, S::None, "RateNow", S::Menu, {"Menu"}, S::None, true},
      {S::Rate, {"Menu", "Rate2"}, S::None, "RateLater", S::Menu, {"Menu"}, S::None, true},
      {S::ModeSelection, {"Modes"}, S::None, "Back", S::Menu, {"Menu"}, S::None, true},
      {S::ModeSelection, {"Modes"}, S::None, "CoinShop", S::Shop, {"Shop"}, S::ModeSelection, false},
      {S::ModeSelection, {"Modes"}, S::None, "Levels", S::LevelSelection, {"LevelSelect"}, S::None, true},
      // Ignored: a name without a row in its state, any name in None or FreeCash.
      {S::Menu, {"Menu"}, S::None, "Back", S::Menu, {"Menu"}, S::None, true},
      {S::Menu, {"Menu"}, S::None, "MoreGames", S::Menu, {"Menu"}, S::None, true},
      {S::LevelSelection, {"LevelSelect"}, S::None, "Settings", S::LevelSelection, {"LevelSelect"}, S::None, true},
      {S::Settings, {"Settings"}, S::None, "Play", S::Settings, {"Settings"}, S::None, true},
      {S::None, {"Menu"}, S::None, "Play", S::None, {"Menu"}, S::None, true},
      {S::FreeCash, {"FreeCash"}, S::None, "Back", S::FreeCash, {"FreeCash"}, S::None, true},
  };
  Build();
  // Lets the opening entrance finish first; otherwise its delayed state change could land in the
  // middle of the first row.
  w.Seconds(1);
  for (const Transition& t : table) {
    SCOPED_TRACE(std::string(t.button) + " from state " + std::to_string(int(t.from)));
    // All rows share one handler, and a row that ends in the shop leaves the button and its
    // animation off, so both are turned on again before each press.
    plus->SetActive(true);
    plusAnim->SetEnabled(true);
    // The back stack is shared between rows as well. Arrange pushes the row's remembered state
    // last, so Back finds it on top whatever earlier rows left below.
    Arrange(t.shownBefore, t.from, t.prev);
    ui->OnButtonClick(t.button);
    // Covers the closing page, the delayed opening and the 0.3 s entrance, so the checks see the
    // settled result.
    w.Seconds(1.5);
    EXPECT_EQ(StaticVariables::mGameState, t.to);
    EXPECT_EQ(Shown(), t.shownAfter);
    EXPECT_EQ(ui->mPrevState, t.prevAfter);
    EXPECT_EQ(plus->ActiveSelf(), t.plusShown);
    EXPECT_EQ(plusAnim->Enabled(), t.plusShown) << "the click animation follows the plus button";
  }
}

TEST_F(MenuFixture, PressesDuringAPageChangeAreIgnored) {
  Build();
  w.Seconds(1);
  // The first press sets the state to None, and no button has a row in that state. This is what
  // makes the menu deaf until the new page's entrance stores its own state.
  ui->OnButtonClick("Play");
  ui->OnButtonClick("Play");  // the second press of a quick double tap
  w.Seconds(0.3);
  ui->OnButtonClick("Back");  // before the level page shows
  w.Seconds(0.4);             // 0.7 s: the level page animates in
  EXPECT_TRUE(pages["LevelSelect"]->ActiveSelf());
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  // On a settled level page these two would start the game and open the shop. At 0.7 s the page is
  // visible but the state is still None, so neither may have an effect.
  ui->OnButtonClick("Play");
  ui->OnButtonClick("CoinShop");
  w.Seconds(1);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::LevelSelection);
  EXPECT_EQ(Shown(), (std::set<std::string>{"LevelSelect"}));
  // The fixture builds its objects directly and loads no scene, so the name stays empty unless a
  // press starts a load.
  EXPECT_EQ(w.E().CurrentSceneName(), "") << "no load was started";
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "MenuScene");
}

TEST_F(MenuFixture, PlayFadesOutAndLoadsTheModesGameThroughTheLoadingScene) {
  struct Row {
    eGameState page;
    const char* button;
    eMODE mode;
    const char* target;
  };
  for (const Row& r : {Row{eGameState::LevelSelection, "Play", eMODE::Levels, "Levels"},
                       Row{eGameState::ModeSelection, "FreeRoam", eMODE::FreeRoam, "Game"}}) {
    SCOPED_TRACE(r.button);
    w.Launch();
    // Both values are reset for every row, so the first row's results cannot satisfy the second.
    StaticVariables::mMode = eMODE::None;
    StaticVariables::str_SceneToLoad = "MenuScene";
    Build();
    w.Seconds(1);
    // No page needs to be visible: the state and the button name alone select the row.
    Arrange({}, r.page, eGameState::None);
    ui->OnButtonClick(r.button);
    EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
    // At 0.4 s the fade is nearly complete but the target is untouched; at 0.6 s the mode, the
    // target and the loading scene are all in place. Setting the target earlier would break the
    // first half of this check.
    w.Seconds(0.4);
    EXPECT_GT(ui->alphaVal, 0.9f) << "the screen has faded to the fade image";
    EXPECT_EQ(StaticVariables::str_SceneToLoad, "MenuScene") << "not yet";
    w.Seconds(0.2);
    EXPECT_EQ(StaticVariables::mMode, r.mode);
    EXPECT_EQ(StaticVariables::str_SceneToLoad, r.target);
    // The game scene itself is only named in the static string. The scene entered here is the
    // loading one, for both modes.
    EXPECT_EQ(w.E().CurrentSceneName(), "LoadingScene");
  }
}

TEST_F(MenuFixture, TheCarouselSavesTheLevelAndLocksThePlayButtonOnALockedLevel) {
  // Two unlocked levels make carousel indexes 0 and 1 playable and leave 2 to 4 locked, because
  // level numbers are the index plus one.
  StaticVariables::iUnlockLevels(w.P(), 2);
  Build();
  kr::Engine& e = w.E();
  kr::Object* carouselObj = e.CreateObject("Carousel", pages["LevelSelect"]);
  carouselObj->AddComponent<kr::RectTransform>();
  auto* carousel = carouselObj->AddComponent<kr::SwipeSelector>();
  kr::Object* content = e.CreateObject("Content", carouselObj);
  carousel->content = content->AddComponent<kr::RectTransform>();
  for (int i = 0; i < 5; ++i) e.CreateObject("Level" + std::to_string(i + 1), content)->AddComponent<kr::RectTransform>();
  kr::Object* play = e.CreateObject("PlayBtn", pages["LevelSelect"]);
  auto* img = play->AddComponent<kr::Image>();
  auto* button = play->AddComponent<kr::Button>();
  auto* anim = play->AddComponent<ButtonClickAnimation>();
  // Connected after Build but before the first frame, so the handler has its carousel and play
  // button when it starts.
  ui->_ctrl = carousel;
  ui->obj_PlayBtn = play;
  StaticVariables::isShowLevelsPage = true;
  w.Seconds(1);

  struct Row {
    int index;
    bool usable;
  };
  // Index 2 is level 3, beyond the two unlocked, so it locks the button; index 4 keeps it locked.
  // Ending on index 1, level 2, shows that the button comes back to life after a locked level.
  for (const Row& r : {Row{0, true}, Row{2, false}, Row{4, false}, Row{1, true}}) {
    SCOPED_TRACE(r.index);
    carousel->SetCurrentValue(r.index);
    w.Frames(1);
    // The level is saved even when it is locked: index 4 stores 5. Being locked affects only the
    // play button.
    EXPECT_EQ(StaticVariables::iCurrentLevel(w.P()), r.index + 1) << "saved at once";
    // A playable level gives an opaque green button, a locked one a half-transparent grey.
    // Interaction, ray casting and the click animation must switch together with the colour.
    EXPECT_EQ(img->color, r.usable ? kr::Color(0, 1, 0, 1) : kr::Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(button->IsInteractable(), r.usable);
    EXPECT_EQ(img->raycastTarget, r.usable);
    EXPECT_EQ(anim->Enabled(), r.usable);
  }
}

}  // namespace
}  // namespace kickramp
