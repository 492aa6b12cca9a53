// The vehicle showroom (UpgradeManager): purchases with the page-state coins, the slide of the
// turntable's vehicles, the step limits, the share gift; and the upgrade offer pop-up's rotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/garage/upgrade_manager.h"
#include "game/garage/watch_video_upgrade_script.h"
#include "game/level/scenery_rotate_object.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// Vehicles enter from x = 10, stop at x = 0 and leave towards x = -10. The showcase's z of 2
// differs from the vehicles' starting z, so arriving there is visible on that axis too.
constexpr kr::Vec3 kStart{10, 0, 0}, kEnd{-10, 0, 0}, kShowcase{0, 0, 2};

// A showroom of 36 vehicles costing 100 x index, standing in a group at the origin, with its three
// slide points and controls.
class Showroom : public ::testing::Test {
 protected:
  ~Showroom() override { StaticVariables::str_SceneToLoad = "MenuScene"; }

  // The stored selection is written first, and every list and reference is filled before the
  // single frame at the end, so the manager has a complete showroom when it first runs.
  void Open(int selectedVehicle) {
    keys::SelectedVehicle.Set(w.P(), selectedVehicle);
    kr::Engine& e = w.E();
    kr::Object* root = e.CreateObject("Showroom");
    um = root->AddComponent<UpgradeManager>();
    kr::Object* group = e.CreateObject("Vehicles", root);
    // Index 0 to kLastVehicle inclusive, so that the list index, the cost and the position in the
    // unlock string all mean the same vehicle. Vehicle 7, for example, costs 700.
    for (int i = 0; i <= UpgradeManager::kLastVehicle; ++i) {
      kr::Object* v = e.CreateObject("Vehicle" + std::to_string(i), group);
      // The slide points lie at height 0 and the vehicles at height 1, so a slide that copied the
      // point's height would be noticed.
      v->SetPosition({0, 1, 0});
      v->SetActive(false);
      um->mg_Vehicles.push_back(v);
      um->mi_VehicleCost.push_back(100 * i);
    }
    auto point = [&](const char* name, kr::Vec3 at) {
      kr::Object* o = e.CreateObject(name, root);
      o->SetPosition(at);
      return o;
    };
    um->mt_StPoint = point("Start", kStart);
    um->mt_EndPoint = point("End", kEnd);
    um->mt_ShowcasePos = point("Showcase", kShowcase);
    um->mg_Stage = e.CreateObject("Stage", root);
    um->Text_TotalCoins = e.CreateObject("Coins", root)->AddComponent<kr::Text>();
    um->Text_VehicleCost = e.CreateObject("Cost", root)->AddComponent<kr::Text>();
    um->mg_BtnNext = e.CreateObject("Next", root);
    um->mg_BtnPrev = e.CreateObject("Prev", root);
    // Kept because the previous button is switched off through its image, while the next button is
    // hidden as a whole object.
    prevImg = um->mg_BtnPrev->AddComponent<kr::Image>();
    um->mg_BtnBuy = e.CreateObject("Buy", root);
    um->mg_BtnPlay = e.CreateObject("Play", root);
    um->mg_BtnFB = e.CreateObject("Share", root);
    um->mg_VehicleObj = group;
    w.Frames(1);
  }
  kr::Object* V(int i) { return um->mg_Vehicles[std::size_t(i)].Get(); }
  // The controls on show: "buy", "play" or "share".
  std::string Control() {
    // The names are joined, so two controls showing at once give a text such as "buyplay" and fail
    // the comparison, and none showing gives an empty one.
    std::string out;
    if (um->mg_BtnBuy->ActiveSelf()) out += "buy";
    if (um->mg_BtnPlay->ActiveSelf()) out += "play";
    if (um->mg_BtnFB->ActiveSelf()) out += "share";
    return out;
  }
  // Long enough for a slide to finish and for the vehicle that left to be hidden. Tests that look
  // at a slide in progress wait 0.3 s instead.
  void Settle() { w.Seconds(1.1); }

  test::GameWorld w;
  UpgradeManager* um = nullptr;
  kr::Image* prevImg = nullptr;
};

TEST_F(Showroom, APurchaseNeedsCoinsCoveringThePrice) {
  struct Row {
    int coins;
    bool bought;
    int coinsAfter;
  };
  // Vehicle 7 at 1500 coins.
  for (const Row& r : {Row{2000, true, 500}, Row{1500, true, 0}, Row{1499, false, 1499}, Row{0, false, 0}}) {
    SCOPED_TRACE(r.coins);
    // The new engine opens the same preference file, so unlocks and coins from the previous row
    // are still there. Both are reset before Open; otherwise vehicle 7, bought in the first row,
    // would already be owned in the second.
    w.Launch();
    StaticVariables::strUnlockedVehicles(w.P(), std::string(keys::kDefaultUnlockedVehicles));
    StaticVariables::iTotalCoins(w.P(), r.coins);
    Open(7);
    // Replaces the 700 set by Open after the first frame has run. The label has to show 1500, so
    // the price is read again when the vehicle's controls are updated.
    um->mi_VehicleCost[7] = 1500;
    Settle();
    EXPECT_EQ(Control(), "buy");
    EXPECT_EQ(um->Text_VehicleCost->text, "1500");

    // The button is identified by this exact text, spelled "Bnt" here and "Btn" for the others.
    // Correcting it on one side alone would break the purchase.
    um->OnBtnClick("Bnt_Buy");
    const std::string unlocks = StaticVariables::strUnlockedVehicles(w.P());
    EXPECT_EQ(StaticVariables::iTotalCoins(w.P()), r.coinsAfter);
    EXPECT_EQ(um->Text_TotalCoins->text, std::to_string(r.coinsAfter));
    EXPECT_EQ(unlocks.size(), 37u);
    EXPECT_EQ(unlocks[7], r.bought ? '1' : '0');
    // Cutting out position 7 leaves 36 characters, which must still be the default: vehicle 0
    // owned and the other 35 locked.
    EXPECT_EQ(unlocks.substr(0, 7) + unlocks.substr(8), "1" + std::string(35, '0')) << "no other vehicle changes";
    EXPECT_EQ(Control(), r.bought ? "play" : "buy");
  }
}

TEST_F(Showroom, AnOwnedVehicleIsNotSoldAgain) {
  StaticVariables::iTotalCoins(w.P(), 5000);
  StaticVariables::strUnlockedVehicles(w.P(), UpgradeManager::WithUnlocked(std::string(keys::kDefaultUnlockedVehicles), 3));
  Open(3);
  Settle();
  EXPECT_EQ(Control(), "play");
  // The click is sent although the buy button is hidden, so the purchase code itself has to
  // refuse. With 5000 coins against a price of 300, lack of money cannot be the reason.
  um->OnBtnClick("Bnt_Buy");
  EXPECT_EQ(StaticVariables::iTotalCoins(w.P()), 5000);
}

TEST_F(Showroom, OpeningPastTheFirstVehicleParksTheEarlierOnesAtTheExitAndSlidesTheStoredOneIn) {
  Open(4);
  EXPECT_EQ(um->mi_VehicleID, 4);
  w.Seconds(0.3);  // the slide has begun
  // Vehicles 0 to 3 stand where they would be had the player stepped past them, so stepping back
  // can bring them in from the exit side.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(V(i)->Position().x, kEnd.x, 1e-4f) << i;
  EXPECT_TRUE(V(4)->ActiveSelf());
  Settle();
  EXPECT_NEAR(V(4)->Position().x, kShowcase.x, 1e-4f);
  EXPECT_NEAR(V(4)->Position().z, kShowcase.z, 1e-4f);
  EXPECT_NEAR(V(4)->Position().y, 1, 1e-4f) << "height kept";
}

TEST_F(Showroom, StepsSlideTheNextVehicleInAndTheLastOneOutThenHideIt) {
  Open(0);
  Settle();
  EXPECT_TRUE(V(0)->ActiveSelf());
  EXPECT_NEAR(V(0)->Position().x, kShowcase.x, 1e-4f);
  EXPECT_FALSE(prevImg->Enabled()) << "no previous vehicle";

  um->OnBtnClick("Btn_NextUpgrade");
  w.Seconds(0.3);
  EXPECT_TRUE(V(1)->ActiveSelf());
  // The slide is still under way at 0.3 s. Being right of the showcase shows that the vehicle
  // comes from x = 10 and not from the exit at -10.
  EXPECT_GT(V(1)->Position().x, kShowcase.x) << "coming in from the entry point";
  Settle();
  EXPECT_NEAR(V(1)->Position().x, kShowcase.x, 1e-4f);
  EXPECT_NEAR(V(0)->Position().x, kEnd.x, 1e-4f);
  // The outgoing vehicle is switched off after it has reached the exit point, so both its place
  // and its state are checked.
  EXPECT_FALSE(V(0)->ActiveSelf()) << "hidden once it slid out";
  EXPECT_TRUE(prevImg->Enabled());
  EXPECT_EQ(Control(), "share") << "vehicle 1 is given by sharing";

  um->OnBtnClick("Btn_PrevUpgrade");
  Settle();
  EXPECT_TRUE(V(0)->ActiveSelf());
  EXPECT_NEAR(V(0)->Position().x, kShowcase.x, 1e-4f);
  // Stepping back runs the slide in reverse: vehicle 0 returns from the exit, and vehicle 1 leaves
  // to the entry point, ready to come in again on the next step.
  EXPECT_NEAR(V(1)->Position().x, kStart.x, 1e-4f);
  EXPECT_FALSE(V(1)->ActiveSelf());
  EXPECT_EQ(Control(), "play");
}

TEST_F(Showroom, TwoQuickStepsLeaveOnlyTheLastVehicleOnTheTurntable) {
  Open(0);
  Settle();
  um->OnBtnClick("Btn_NextUpgrade");
  w.Seconds(0.1);
  um->OnBtnClick("Btn_NextUpgrade");  // before the first slide has run
  Settle();
  EXPECT_EQ(um->mi_VehicleID, 2);
  EXPECT_NEAR(V(2)->Position().x, kShowcase.x, 1e-4f);
  // Vehicle 1 is the one at risk, since its slide was requested and then overtaken. Going through
  // the whole list also catches vehicle 0 if it was never hidden.
  for (int i = 0; i <= UpgradeManager::kLastVehicle; ++i) EXPECT_EQ(V(i)->ActiveSelf(), i == 2) << i;
}

TEST_F(Showroom, TheTurntableRestsAtItsTurnWhileVehiclesSlideAndSpinsAgainAfterwards) {
  Open(0);
  auto* spin = um->mg_Stage->AddComponent<RotateObject>();
  spin->RoteationSpeed = 90;
  Settle();
  um->OnBtnClick("Btn_NextUpgrade");
  w.Seconds(0.3);
  EXPECT_FALSE(spin->Enabled());
  EXPECT_NEAR(um->mg_Stage->LocalEulerAngles().y, UpgradeManager::kStageYaw, 0.01f);
  // Together with the 0.3 s above this makes 1.1 s, the same time Settle allows, by which the
  // slide is over and the rotation is back on.
  w.Seconds(0.8);
  EXPECT_TRUE(spin->Enabled());
}

TEST_F(Showroom, StepsStopAtBothEnds) {
  Open(0);
  um->OnBtnClick("Btn_PrevUpgrade");
  EXPECT_EQ(um->mi_VehicleID, 0);
  // The relaunch destroys the first showroom, so um and prevImg point at nothing until Open builds
  // a new one.
  w.Launch();
  Open(UpgradeManager::kLastVehicle);
  um->OnBtnClick("Btn_NextUpgrade");
  EXPECT_EQ(um->mi_VehicleID, UpgradeManager::kLastVehicle);
  Settle();
  EXPECT_FALSE(um->mg_BtnNext->ActiveSelf());
}

TEST_F(Showroom, SharingGivesVehicleOneASecondLater) {
  Open(1);
  Settle();
  um->OnBtnClick("Btn_FBShare");
  // The checks stand at 0.9 s and 1.1 s, so the gift has to arrive between them and not at the
  // moment of the click.
  w.Seconds(0.9);
  EXPECT_EQ(StaticVariables::strUnlockedVehicles(w.P())[1], '0');
  w.Seconds(0.2);
  EXPECT_EQ(StaticVariables::strUnlockedVehicles(w.P())[1], '1');
  EXPECT_EQ(Control(), "play");
}

TEST_F(Showroom, BackLeavesThroughTheLoadingSceneForTheMenu) {
  w.Write("scenes/empty.json", R"({ "objects": [] })");
  // Only "LoadingScene" is listed, and it is empty. Nothing there acts on the target name, so the
  // test can read "F_Menu" without such a scene existing.
  w.Write("scenes/scenes.json", R"({ "scenes": [ { "name": "LoadingScene", "file": "scenes/empty.json" } ] })");
  w.Launch();
  Open(0);
  um->OnBtnClick("Btn_UpBack");
  EXPECT_FALSE(um->mg_VehicleObj->ActiveSelf());
  w.Frames(1);
  EXPECT_EQ(StaticVariables::str_SceneToLoad, "F_Menu");
  EXPECT_EQ(w.E().CurrentSceneName(), "LoadingScene");
}

TEST(UnlockString, OneCharacterChangesAndTheLengthStays) {
  const std::string fresh(keys::kDefaultUnlockedVehicles);
  // Six characters with position 5 set, followed by 31 zeros, make the full length of 37.
  EXPECT_EQ(UpgradeManager::WithUnlocked(fresh, 5), "100001" + std::string(31, '0'));
  EXPECT_EQ(UpgradeManager::WithUnlocked(fresh, 36).back(), '1');
  // Valid positions are 0 to 36. Anything outside returns the text unchanged instead of making it
  // longer.
  EXPECT_EQ(UpgradeManager::WithUnlocked(fresh, 37), fresh);
  EXPECT_EQ(UpgradeManager::WithUnlocked(fresh, -1), fresh);
  EXPECT_TRUE(UpgradeManager::IsUnlocked(fresh, 0));
  EXPECT_FALSE(UpgradeManager::IsUnlocked(fresh, 1));
  EXPECT_FALSE(UpgradeManager::IsUnlocked(fresh, 37));
  // An empty text has no position 0, so even the first vehicle counts as locked and no character
  // is read.
  EXPECT_FALSE(UpgradeManager::IsUnlocked("", 0));
}

// The upgrade offer pop-up with three variants and two claim controls.
class UpgradeOffer : public ::testing::Test {
 protected:
  Watchvideoupgradescript* Make() {
    kr::Engine& e = w.E();
    kr::Object* popUp = e.CreateObject("UpgradeOffer");
    // The fields are set before the component is created, as a scene file sets them.
    popUp->SetActive(false);
    auto* offer = popUp->AddComponent<Watchvideoupgradescript>();
    // Make is called again after a relaunch, when these pointers still refer to objects of the
    // destroyed engine. Without clearing, Shown would read them.
    variants.clear();
    claims.clear();
    for (int i = 0; i < 3; ++i) variants.push_back(e.CreateObject("Variant" + std::to_string(i), popUp));
    for (int i = 0; i < 2; ++i) claims.push_back(e.CreateObject("Claim" + std::to_string(i), popUp));
    for (auto* v : variants) offer->Rewardpopuptypes.push_back(v);
    for (auto* c : claims) offer->Allclaimsbuttons.push_back(c);
    return offer;
  }
  int Shown() const {
    // Returns the first active variant, or -1 if none is showing.
    for (std::size_t i = 0; i < variants.size(); ++i)
      if (variants[i]->ActiveSelf()) return int(i);
    return -1;
  }

  test::GameWorld w;
  std::vector<kr::Object*> variants, claims;
};

TEST_F(UpgradeOffer, VariantsRotateAcrossOpeningsAndLaunches) {
  Watchvideoupgradescript* offer = Make();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(offer->Open(Watchvideoupgradescript::Watchvideopopuptype::Sessionbased));
    EXPECT_TRUE(offer->GetObject().ActiveSelf());
    seen.push_back(Shown());
    offer->Closebuttonfunction();
    EXPECT_FALSE(offer->GetObject().ActiveSelf());
  }
  // Three variants over four openings: the fourth wraps round to 0, so the next in turn is 1.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
  w.Launch();
  offer = Make();
  // The position in the rotation comes from storage that survives the relaunch. This opening also
  // uses another pop-up type than the loop above and still continues the same sequence.
  offer->Open(Watchvideoupgradescript::Watchvideopopuptype::None);
  EXPECT_EQ(Shown(), 1) << "the next launch goes on with the next variant";
}

TEST_F(UpgradeOffer, ClaimControlsAppearThreeSecondsAfterOpening) {
  Watchvideoupgradescript* offer = Make();
  offer->Open(Watchvideoupgradescript::Watchvideopopuptype::None);
  // The checks at 2.9 s and 3.1 s enclose the three-second delay.
  w.Seconds(2.9);
  for (auto* c : claims) EXPECT_FALSE(c->ActiveSelf());
  w.Seconds(0.2);
  for (auto* c : claims) EXPECT_TRUE(c->ActiveSelf());
  // The controls become active first and then grow, so their scale is checked after a further 0.6
  // s.
  w.Seconds(0.6);
  for (auto* c : claims) EXPECT_NEAR(c->LocalScale().x, 1, 0.05f) << "grown in";
}

}  // namespace
}  // namespace kickramp
