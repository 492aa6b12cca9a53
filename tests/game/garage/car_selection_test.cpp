// The vehicle carousel: where it opens, browsing within 1..11, buying with "TotalMoney" (or the store
// page when the coins fall short) and starting the game, on the menu fixture with a carousel added.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/flow/loading.h"
#include "game/garage/car_selection.h"
#include "game/garage/vehicle_selection.h"
#include "tests/game/ui/menu/menu_world.h"

namespace kickramp {
namespace {

using test::MenuWorld;

// Eleven vehicles, vehicle n priced n x 100 (vehicle 1 free).
std::string Carousel() {
  // Builds the JSON by hand: four comma-separated lists for the component's arrays, and the child
  // objects those lists refer to by name. A name in a list without a matching child would leave
  // that entry with no object.
  std::string models, specs, names, children, prices;
  for (int n = 1; n <= 11; ++n) {
    const std::string s = std::to_string(n);
    const char* sep = n == 1 ? "" : ", ";
    // The brackets make "Dino" plus the number a std::string first. Without them the line would
    // add two character pointers, which does not compile.
    models += sep + ("\"Dino" + s + "\"");
    specs += sep + ("\"Spec" + s + "\"");
    names += sep + ("\"Name" + s + "\"");
    // Gives 0, 200, 300 and so on up to 1100.
    prices += sep + std::to_string(n == 1 ? 0 : n * 100);
    // Each entry ends with a comma, the last included, because the "Price" object always follows
    // these children in the list.
    children += R"({ "name": "Dino)" + s + R"(" }, { "name": "Spec)" + s + R"(" }, { "name": "Name)" + s + R"(" }, )";
  }
  return R"({ "name": "Carousel", "components": [ { "type": "CarSelection", "carPrices": [)" + prices +
         R"(], "AllDinos": [)" + models + R"(], "AllSpecs": [)" + specs + R"(], "Carnames": [)" + names +
         R"(], "PriceText": "Price", "MoneyAvail": "Money", "BuyButton": "Buy", "PlayButton": "Play",
         "PricePatch": "PricePatch", "Lock": "Lock", "menu": "/Menu" } ],
    "children": [ )" + children +
         R"({ "name": "Price", "components": [ { "type": "Text" } ] },
      { "name": "Money", "components": [ { "type": "Text" } ] },
      { "name": "Buy" }, { "name": "Play" }, { "name": "PricePatch" }, { "name": "Lock" } ] })";
}

class CarouselTest : public ::testing::Test {
 protected:
  // Uses EXPECT_NE because the ASSERT macros return without a value and so cannot stand in a
  // function that returns a reference.
  CarSelection& Open() {
    w.Open();
    EXPECT_NE(CarSelection::instance.Get(), nullptr);
    return *CarSelection::instance;
  }
  bool Shown(const std::string& name) { return w.Visible("/Carousel/" + name); }
  // Works for "Price" and "Money", the children that have a Text component.
  std::string Label(const char* name) { return w.Obj(std::string("/Carousel/") + name).GetComponent<kr::Text>()->text; }
  // Vehicle n alone is shown, with its statistics panel and name.
  void ExpectShows(int n) {
    // Checks all 33 parts, so a panel or name left over from the previous vehicle fails as surely
    // as a missing one.
    for (int k = 1; k <= 11; ++k)
      for (const char* part : {"Dino", "Spec", "Name"})
        EXPECT_EQ(Shown(part + std::to_string(k)), k == n) << part << k;
  }

  MenuWorld w{Carousel()};
};

TEST_F(CarouselTest, ItOpensOnTheStoredPositionWithVehicleOneFree) {
  struct Case {
    const char* what;
    int stored;  // -1: absent
    int opensOn;
  };
  // Positions outside 1..11 open on the nearest end: 40 on 11 and 0 on 1.
  const Case cases[] = {{"a fresh install", -1, 1}, {"a stored position", 5, 5}, {"past the end", 40, 11},
                        {"before the start", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.P().DeleteAll();
    // 0 is a stored value with its own case, so absence is marked by -1 and nothing is written for
    // it.
    if (c.stored >= 0) w.P().SetInt("Selectedcar", c.stored);
    CarSelection& car = Open();
    EXPECT_EQ(car.CurIndex, c.opensOn);
    // The limit applies to what is shown, not to what is stored: 40 stays 40 in the preferences. A
    // missing entry is filled in with 1.
    EXPECT_EQ(w.P().GetInt("Selectedcar", -1), c.stored >= 0 ? c.stored : 1);
    EXPECT_EQ(w.P().GetString("DinoUnlocked1"), "true");
    ExpectShows(c.opensOn);
  }
  // Vehicle 1 shows as owned, a later one as for sale.
  w.P().DeleteAll();
  Open();
  EXPECT_FALSE(Shown("Lock"));
  EXPECT_TRUE(Shown("Play"));
  EXPECT_FALSE(Shown("Buy"));
  EXPECT_FALSE(Shown("PricePatch"));
  // Vehicle 2 is not owned after the wipe, so one step flips all four controls and shows its
  // price, 2 x 100.
  CarSelection::instance->UpdateIndex(true);
  EXPECT_TRUE(Shown("Lock"));
  EXPECT_FALSE(Shown("Play"));
  EXPECT_TRUE(Shown("Buy"));
  EXPECT_TRUE(Shown("PricePatch"));
  EXPECT_EQ(Label("Price"), "200");
}

TEST_F(CarouselTest, BrowsingStopsAtBothEndsAndIsNotStored) {
  CarSelection& car = Open();
  car.UpdateIndex(false);
  EXPECT_EQ(car.CurIndex, 1);
  // Twelve steps from 1 would reach 13, so the last two must have no effect.
  for (int i = 0; i < 12; ++i) car.UpdateIndex(true);
  EXPECT_EQ(car.CurIndex, 11);
  ExpectShows(11);
  EXPECT_EQ(w.P().GetInt("Selectedcar"), 1);

  // A scene that lists fewer models stops at its last one.
  car.AllDinos.resize(3);
  // The carousel stood on 11, beyond the shortened list. A step forward brings it to 3, so the
  // limit comes from the current number of models and not from a fixed 11.
  car.UpdateIndex(true);
  EXPECT_EQ(car.CurIndex, 3);
}

TEST_F(CarouselTest, BuyingPaysThePriceOnceAndAShortBalanceOpensTheStore) {
  // Exactly the price of vehicle 3, which shows that an equal balance is enough. The 399 coins
  // further down are one short of vehicle 4's 400.
  w.P().SetInt("TotalMoney", 300);
  CarSelection& car = Open();
  car.UpdateIndex(true);
  car.UpdateIndex(true);  // vehicle 3, 300 coins
  car.BuyCar();
  EXPECT_EQ(w.P().GetInt("TotalMoney"), 0);
  EXPECT_EQ(w.P().GetString("DinoUnlocked3"), "true");
  EXPECT_TRUE(Shown("Play"));
  EXPECT_EQ(Label("Money"), "0");

  w.P().SetInt("TotalMoney", 1000);
  car.BuyCar();
  EXPECT_EQ(w.P().GetInt("TotalMoney"), 1000) << "an owned vehicle is not charged again";

  car.UpdateIndex(true);
  w.P().SetInt("TotalMoney", 399);  // vehicle 4 costs 400
  car.BuyCar();
  EXPECT_EQ(w.P().GetInt("TotalMoney"), 399);
  EXPECT_NE(w.P().GetString("DinoUnlocked4"), "true");
  // A purchase that falls short takes nothing and unlocks nothing. It switches pages, so the store
  // replaces the main menu instead of opening on top of it.
  EXPECT_TRUE(w.Visible("/Pages/Store"));
  EXPECT_FALSE(w.Visible("/Pages/MainMenu"));
}

// The carousel is already in the scene when the other page makes the sale. It shows "Play" on its
// next step, so it has to work from the shared ownership record and not from what it saw when it
// opened.
TEST_F(CarouselTest, OneOwnershipForBothVehiclePages) {
  w.P().SetInt("TotalMoney", 1200);
  w.Open().ShowMenu(MenuManager::Menu::CarSelection);
  w.Frames(1);
  VehicleSelection& page = *VehicleSelection::_instance;
  page.OnNextClick();
  page.OnNextClick();
  page.BuyBtnFun();  // vehicle 2 on the vehicle page
  CarSelection& car = *CarSelection::instance;
  car.UpdateIndex(true);
  EXPECT_EQ(car.CurIndex, 2);
  EXPECT_TRUE(Shown("Play")) << "bought on the other page";
}

TEST_F(CarouselTest, PlayStoresTheCarouselNumberAndLoadsTheGameThroughLoading) {
  CarSelection& car = Open();
  car.UpdateIndex(true);
  // The usual value of this static is "InGame", the very name expected below. Setting another one
  // first proves that GotoLevel wrote it.
  Loading::LevelToLoad = "MenuPage";
  car.GotoLevel();
  // Browsing stores nothing, so this is where the choice is saved, with the carousel's number
  // unchanged. The default of -1 tells a missing entry from a stored one.
  EXPECT_EQ(w.P().GetInt("SelectedVehicle", -1), 2);
  EXPECT_EQ(Loading::LevelToLoad, "InGame");
  w.Frames(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "Loading");
}

}  // namespace
}  // namespace kickramp
