// The vehicle page: browsing, buying with "TotalMoney", choosing, the statistic bars and the
// first-visit hint, on the small "MenuPage" of the menu fixture.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/garage/vehicle_selection.h"
#include "tests/game/ui/menu/menu_world.h"

namespace kickramp {
namespace {

using test::MenuWorld;

// Each test gets its own menu world in w, and the helpers reach the page by path: the name passed
// to Label, Shown or Bar is the last step under /Pages/CarSelection. Label and Bar need that
// object to exist and to carry a Text or an Image.
class VehiclePage : public ::testing::Test {
 protected:
  // Launches on the menu and opens the vehicle page.
  VehicleSelection& Open() {
    w.Open().ShowMenu(MenuManager::Menu::CarSelection);
    w.Frames(1);
    EXPECT_NE(VehicleSelection::_instance.Get(), nullptr);
    return *VehicleSelection::_instance;
  }
  std::string Label(const char* name) { return w.Obj(std::string("/Pages/CarSelection/") + name).GetComponent<kr::Text>()->text; }
  bool Shown(const char* name) { return w.Visible(std::string("/Pages/CarSelection/") + name); }
  float Bar(const char* name) {
    return w.Obj(std::string("/Pages/CarSelection/") + name).GetComponent<kr::Image>()->fillAmount;
  }
  // Vehicle i alone is shown, with its name plate and statistics panel.
  void ExpectShows(int i) {
    for (int k = 0; k < 3; ++k) {
      const std::string n = std::to_string(k);
      EXPECT_EQ(w.Visible("/AllVsCars/Car" + n), k == i) << "car " << k;
      EXPECT_EQ(Shown(("Name" + n).c_str()), k == i) << "name " << k;
      EXPECT_EQ(Shown(("Spec" + n).c_str()), k == i) << "spec " << k;
    }
  }

  MenuWorld w;
};

TEST_F(VehiclePage, BrowsingShowsOneVehicleAtATimeAndStopsAtBothEnds) {
  VehicleSelection& v = Open();
  EXPECT_TRUE(w.Visible("/AllVsCars"));
  ExpectShows(0);
  EXPECT_EQ(Label("Price"), "0");
  EXPECT_TRUE(Shown("Select")) << "vehicle 0 is owned";
  EXPECT_FALSE(Shown("Buy"));
  EXPECT_FALSE(Shown("DBPatch"));
  EXPECT_FALSE(Shown("BPPatch"));

  // The third click finds nothing after vehicle 2 and must leave it there: 0 to 1, 1 to 2, 2 stays
  // 2.
  const int expected[] = {1, 2, 2};
  for (int want : expected) {
    v.OnNextClick();
    EXPECT_EQ(v.CurrentIndex(), want);
  }
  ExpectShows(2);
  EXPECT_EQ(Label("Price"), "1200");
  EXPECT_TRUE(Shown("Buy"));
  EXPECT_TRUE(Shown("StoreBuy"));
  EXPECT_TRUE(Shown("PricePatch"));
  EXPECT_TRUE(w.Obj("/Pages/CarSelection/PricePatch").GetComponent<kr::Image>()->Enabled()) << "the price plate's image";
  EXPECT_FALSE(Shown("Select"));

  for (int want : {1, 0, 0}) {
    v.OnPrevClick();
    EXPECT_EQ(v.CurrentIndex(), want);
  }
  ExpectShows(0);
}

TEST_F(VehiclePage, APurchaseNeedsALockedVehicleForSaleAndEnoughCoins) {
  struct Case {
    const char* what;
    int money;
    int vehicle;  // 1 costs 500, 2 costs 1200
    bool alreadyOwned;
    bool bought;
    int moneyAfter;
  };
  const Case cases[] = {
      {"exactly the price", 500, 1, false, true, 0},
      {"more than the price", 2000, 2, false, true, 800},
      {"one coin short", 499, 1, false, false, 499},
      {"already owned", 5000, 1, true, true, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one world, so the ownership and balance of the previous case are wiped
    // first; otherwise vehicle 1, bought in the first case, would still be owned in the third.
    w.P().DeleteAll();
    w.P().SetInt("TotalMoney", c.money);
    if (c.alreadyOwned) w.P().SetString("DinoUnlocked" + std::to_string(c.vehicle), "true");
    VehicleSelection& v = Open();
    // The clicks count from vehicle 0, so this relies on Open bringing the page up at the first
    // vehicle each time.
    for (int i = 0; i < c.vehicle; ++i) v.OnNextClick();
    v.BuyBtnFun();
    // Here bought means owned afterwards: the already owned case expects true although its 5000
    // coins stay untouched.
    EXPECT_EQ(w.P().GetString("DinoUnlocked" + std::to_string(c.vehicle)) == "true", c.bought);
    EXPECT_EQ(w.P().GetInt("TotalMoney"), c.moneyAfter);
    EXPECT_EQ(Label("Cash"), std::to_string(c.moneyAfter));
    EXPECT_EQ(Shown("Select"), c.bought);
    EXPECT_EQ(Shown("Buy"), !c.bought);
    EXPECT_EQ(Shown("StoreBuy"), !c.bought);
    EXPECT_EQ(Shown("PricePatch"), !c.bought);
  }
}

TEST_F(VehiclePage, AVehicleWithoutAPriceIsNotForSale) {
  w.P().SetInt("TotalMoney", 9999);
  VehicleSelection& v = Open();
  v.carsPrice = {0, 500};  // vehicle 2 has no price
  v.OnNextClick();
  v.OnNextClick();
  // Index 2 lies past the end of the two prices, and the page must answer with an empty label, not
  // with the "0" it shows for vehicle 0.
  EXPECT_EQ(Label("Price"), "");
  v.BuyBtnFun();
  EXPECT_NE(w.P().GetString("DinoUnlocked2"), "true");
  EXPECT_EQ(w.P().GetInt("TotalMoney"), 9999);
  // Taking -100 away from 9999 would raise the balance to 10099, so a price below zero must be
  // turned down as well.
  v.carsPrice = {0, 500, -100};
  v.BuyBtnFun();
  EXPECT_NE(w.P().GetString("DinoUnlocked2"), "true") << "a negative price pays nobody";
  EXPECT_EQ(w.P().GetInt("TotalMoney"), 9999);
}

TEST_F(VehiclePage, ChoosingStoresTheShownVehicleAndLoadsNothing) {
  VehicleSelection& v = Open();
  v.OnNextClick();
  v.GotoLevel();
  // The frame gives a scene load, had one been asked for, the chance to show in the scene name
  // below.
  w.Frames(1);
  EXPECT_EQ(w.P().GetInt("SelectedVehicle", -1), 1);
  EXPECT_EQ(w.E().CurrentSceneName(), "MenuPage");
}

TEST_F(VehiclePage, TheBarsGrowToTheShownVehiclesFiguresAfterTheirDelay) {
  VehicleSelection& v = Open();
  // One second outlasts the delay and the growth, which the steps below complete within 0.77 s, so
  // these zeros are final figures and not bars still waiting.
  w.Seconds(1);
  for (const char* bar : {"SpeedBar", "BrakeBar", "HandlingBar"}) EXPECT_FLOAT_EQ(Bar(bar), 0.0f) << "vehicle 0: " << bar;

  v.OnNextClick();
  v.OnNextClick();  // the bars of vehicle 1 are replaced by those of vehicle 2
  w.Seconds(0.1);
  EXPECT_FLOAT_EQ(Bar("SpeedBar"), 0.0f) << "still in the delay";
  // At 0.1 + 0.27 = 0.37 s after the last click the speed bar has covered about half of its way to
  // 0.1.
  w.Seconds(0.27);  // half way through the growth
  EXPECT_NEAR(Bar("SpeedBar"), 0.05f, 0.01f);
  w.Seconds(0.4);
  EXPECT_FLOAT_EQ(Bar("SpeedBar"), 0.1f);
  EXPECT_FLOAT_EQ(Bar("BrakeBar"), 0.15f);
  EXPECT_FLOAT_EQ(Bar("HandlingBar"), 0.13f);
}

TEST_F(VehiclePage, TheHintShowsOnTheFirstVisitOnly) {
  Open();
  EXPECT_TRUE(Shown("Hand"));
  EXPECT_EQ(w.P().GetString("isFirstTimePlay"), "true");

  // The first opening has already stored the key, so this one counts as a later visit even though
  // UserAgrees was not called.
  Open();
  EXPECT_FALSE(Shown("Hand")) << "not dismissed, still not shown again";

  w.P().DeleteKey("isFirstTimePlay");
  VehicleSelection& v = Open();
  v.UserAgrees();
  w.Frames(1);
  // Agreeing must take the hint out of the scene, not just hide it, so the lookup itself finds
  // nothing.
  EXPECT_EQ(w.E().FindByPath("/Pages/CarSelection/Hand"), nullptr);
  EXPECT_EQ(w.P().GetInt("accepted"), 1);
}

TEST_F(VehiclePage, ABalanceChangedElsewhereShowsWhenThePageOpensAgain) {
  MenuManager& m = w.Open();
  m.ShowMenu(MenuManager::Menu::CarSelection);
  w.P().SetInt("TotalMoney", 750);
  m.ShowMenu(MenuManager::Menu::MainMenu);
  m.ShowMenu(MenuManager::Menu::CarSelection);
  EXPECT_EQ(Label("Cash"), "750");
}

}  // namespace
}  // namespace kickramp
