/*
 * Drives the interface root of a game scene and checks which pages, vehicle, camera mode, icon,
 * texts and bar fills result. The fixture builds the whole scene in its constructor, but tests put
 * the stored level, vehicle and blueprint count in place before the first frame, since the vehicle
 * choice and the HUD texts follow from them by the end of it. Calls on the manager or the HUD
 * handler come after that frame, and simulated time is then stepped past each delay to see its
 * effect.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/camera/camera_smooth_follow.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/ui/ingame/in_game_ui_handler.h"
#include "game/ui/ingame/in_game_ui_manager.h"
#include "game/vehicle/in_game_car_handler.h"
#include "game/vehicle/vehicle_controller.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// The interface root of a game scene with its HUD, the eight pages, the control-selection page, a
// vehicle holder with two vehicles and the follow camera, as the level scenes carry them.
class InGameUiFixture : public ::testing::Test {
 protected:
  InGameUiFixture() {
    // Both values are static and outlive a test, so a state left by an earlier test would
    // otherwise decide how this scene starts.
    StaticVariables::mGameState = eGameState::None;
    StaticVariables::mControlState = eCONTROLS::None;
    kr::Engine& e = w_.E();
    e.AddService(std::make_unique<kr::TweenService>(e));

    kr::Object* holderObj = e.CreateObject("VehicleHolder");
    holder_ = holderObj->AddComponent<InGameCarHandler>();
    for (int i = 0; i < 2; ++i) {
      kr::Object* car = e.CreateObject("Car" + std::to_string(i), holderObj);
      car->SetPosition({float(i) * 10, 0, 0});
      auto* vc = car->AddComponent<VehicleController>();
      // The third pair depends on the vehicle, 8 for vehicle 0 and 9 for vehicle 1, so the camera
      // test can tell that the chosen vehicle's preset was used and not the first one's.
      vc->_cameraVal = {{6, 2}, {7, 2.5f}, {8 + float(i), 3}, {9, 3}, {10, 3}, {12, 6}, {9.5f, 3}};
      // Both vehicles start hidden, so one found active was activated by the selection.
      car->SetActive(false);
      holder_->mg_inGameCarArray.push_back(car);
    }
    camObj_ = e.CreateObject("MainCamera");
    camObj_->SetTag("GameCamera");
    camObj_->AddComponent<kr::Camera>();
    cam_ = camObj_->AddComponent<CameraSmoothFollow>();
    // Starts in a mode other than MoveCamera, so the switch at the start of play can be seen.
    cam_->mMode = CameraSmoothFollow::eCameraMode::CP2;

    kr::Object* root = e.CreateObject("InGameUI");
    ui_ = root->AddComponent<InGameUiManager>();
    hud_ = root->AddComponent<InGameUIHandler>();
    ui_->Hud = e.CreateObject("Hud", root);
    // The fill needs a frame of its own: the parking bar is hidden through its parent, which would
    // otherwise be the whole HUD.
    kr::Object* parkingFrame = e.CreateObject("ParkingFrame", ui_->Hud.Get());
    ui_->parkingBar = e.CreateObject("ParkingFill", parkingFrame)->AddComponent<kr::Image>();
    ui_->healthBar = e.CreateObject("HealthFill", ui_->Hud.Get())->AddComponent<kr::Image>();
    ui_->bluePrintTxt = e.CreateObject("BluePrintCount", ui_->Hud.Get())->AddComponent<kr::Text>();
    for (int i = 0; i < 8; ++i) {
      kr::Object* page = e.CreateObject("Page" + std::to_string(i), root);
      // Pages start hidden, so a page found active was opened by the call under test.
      page->SetActive(false);
      ui_->allPages.push_back(page);
    }
    ui_->ControlSelPage = e.CreateObject("ControlSelection", root);
    ui_->ControlSelPage->SetActive(false);
    ui_->mImg_btnControl = e.CreateObject("ControlToggle", ui_->Hud.Get())->AddComponent<kr::Image>();
    ui_->msprite_Steering = kr::AssetRef{"sprites/steering.png"};
    ui_->msprite_Button = kr::AssetRef{"sprites/buttons.png"};

    kr::Object* readout = e.CreateObject("AirTime", ui_->Hud.Get());
    readout->SetActive(false);
    hud_->Airtime_val = readout;
    hud_->txt_AirTimeVal = readout->AddComponent<kr::Text>();
  }

  kr::Engine& E() { return w_.E(); }
  kr::Object* Page(int i) { return ui_->allPages[std::size_t(i)].Get(); }

  // The pointers below refer to objects made in this world's engine and are set once, in the
  // constructor.
  test::GameWorld w_;
  InGameCarHandler* holder_ = nullptr;
  kr::Object* camObj_ = nullptr;
  CameraSmoothFollow* cam_ = nullptr;
  InGameUiManager* ui_ = nullptr;
  InGameUIHandler* hud_ = nullptr;
};

TEST_F(InGameUiFixture, LevelOneOpensOnTheHelpPageAndClosingItBringsTheHudAndControls) {
  keys::SelectedLevel.Set(w_.P(), 1);
  w_.Frames(1);
  ui_->ShowInGameAfterLevelsShown();
  EXPECT_EQ(StaticVariables::mGameState, eGameState::GamePlay);
  EXPECT_TRUE(Page(InGameUiRoot::kHelpPage)->ActiveSelf());
  // The HUD stays hidden behind the help page; CloseHelp brings it back and opens the control
  // selection on top.
  EXPECT_FALSE(ui_->Hud->ActiveSelf());
  ui_->CloseHelp();
  EXPECT_FALSE(Page(InGameUiRoot::kHelpPage)->ActiveSelf());
  EXPECT_TRUE(ui_->Hud->ActiveSelf());
  EXPECT_TRUE(ui_->ControlSelPage->ActiveSelf());
  ui_->CloseControlSelectionPage();
  EXPECT_FALSE(ui_->ControlSelPage->ActiveSelf());
}

TEST_F(InGameUiFixture, PlayBeginsWithTheCameraChasingTheStoredVehicleAtItsStartPreset) {
  keys::SelectedLevel.Set(w_.P(), 3);
  keys::SelectedVehicle.Set(w_.P(), 1);
  keys::BluePrintCount.Set(w_.P(), 300);
  w_.Frames(1);
  kr::Object* car = holder_->mg_inGameCarArray[1].Get();
  EXPECT_EQ(ui_->SelectedVehicle(), car);
  EXPECT_TRUE(car->ActiveSelf());
  EXPECT_FALSE(holder_->mg_inGameCarArray[0]->ActiveSelf());
  EXPECT_FALSE(ui_->parkingBar->GetObject().Parent()->ActiveSelf());
  EXPECT_EQ(ui_->bluePrintTxt->text, "300");

  ui_->ShowInGameAfterLevelsShown();
  EXPECT_TRUE(ui_->Hud->ActiveSelf());
  EXPECT_FALSE(Page(InGameUiRoot::kHelpPage)->ActiveSelf());
  EXPECT_EQ(cam_->mMode, CameraSmoothFollow::eCameraMode::MoveCamera);
  EXPECT_EQ(cam_->target.Get(), car);
  // Long enough for the camera to finish its move; the exact comparisons below need it to have
  // arrived at the preset.
  w_.Seconds(2.2);
  EXPECT_FLOAT_EQ(cam_->distance, 9);  // preset 2 of vehicle 1
  EXPECT_FLOAT_EQ(cam_->height, 3);
}

// The holder has vehicles 0 and 1, so a stored 7 is out of range. Vehicle 0 is used instead, and
// the log still names the stored number.
TEST_F(InGameUiFixture, ABadStoredVehicleFallsBackToTheFirst) {
  keys::SelectedVehicle.Set(w_.P(), 7);
  w_.Frames(1);
  EXPECT_EQ(ui_->SelectedVehicle(), holder_->mg_inGameCarArray[0].Get());
  EXPECT_TRUE(E().Log().Contains("you have selected vehicle 7"));
}

TEST_F(InGameUiFixture, ASavePointPutsTheShownVehicleBackAtRest) {
  w_.Frames(1);
  kr::Object* car = ui_->SelectedVehicle();
  const kr::Vec3 start = car->Position();
  holder_->ResetCar();  // no save point passed yet: the vehicle stays
  EXPECT_EQ(car->Position(), start);
  kr::Object* save = E().CreateObject("SavePoint");
  save->SetPosition({5, 1, 250});
  save->SetEulerAngles({0, 45, 0});
  holder_->Savepoint = save;
  holder_->ResetCar();
  EXPECT_NEAR(car->Position().z, 250, 1e-4);
  EXPECT_NEAR(car->EulerAngles().y, 45, 1e-2);
}

// The calls come at 0 s and 1 s. The page is still up at 2.4 s and gone at 2.6 s, so it closes
// about 2.5 s after the first call and the second does not extend it. Each call adds 100 to the
// stored count.
TEST_F(InGameUiFixture, TwoBlueprintBoxesAddTwoHundredAndThePopUpHidesAfterTheFirstsTime) {
  w_.Frames(1);
  ui_->ShowBluePrint();
  w_.Seconds(1);
  ui_->ShowBluePrint();
  EXPECT_EQ(keys::BluePrintCount.Get(w_.P()), 200);
  EXPECT_EQ(ui_->bluePrintTxt->text, "200");
  w_.Seconds(1.4);
  EXPECT_TRUE(Page(InGameUiRoot::kBluePrintPage)->ActiveSelf());
  w_.Seconds(0.2);
  EXPECT_FALSE(Page(InGameUiRoot::kBluePrintPage)->ActiveSelf());
}

TEST_F(InGameUiFixture, TheCoinsPopUpShowsForTwoSecondsOfGameTime) {
  w_.Frames(1);
  ui_->ShowCoins();
  // With the time scale at zero, three seconds of stepping add no game time, so the pop-up must
  // still be there; its two seconds run once the scale is back at 1.
  E().SetTimeScale(0);
  w_.Seconds(3);
  EXPECT_TRUE(Page(InGameUiRoot::kLuckyCoinsPage)->ActiveSelf());
  E().SetTimeScale(1);
  w_.Seconds(2.1);
  EXPECT_FALSE(Page(InGameUiRoot::kLuckyCoinsPage)->ActiveSelf());
}

TEST_F(InGameUiFixture, TheToggleIconShowsTheSchemeAPressSwitchesTo) {
  w_.Frames(1);
  struct Case {
    eCONTROLS state;
    const char* sprite;
  };
  ui_->mImg_btnControl->sprite = kr::AssetRef{"sprites/start.png"};
  // The order of the rows matters, because None leaves the icon as it was: the first row keeps the
  // start sprite and the third keeps the steering sprite set by the second.
  for (const Case& c : {Case{eCONTROLS::None, "sprites/start.png"}, Case{eCONTROLS::Button, "sprites/steering.png"},
                        Case{eCONTROLS::None, "sprites/steering.png"}, Case{eCONTROLS::Steering, "sprites/buttons.png"}}) {
    StaticVariables::mControlState = c.state;
    ui_->ChangeImage();
    EXPECT_EQ(ui_->mImg_btnControl->sprite.path, c.sprite) << static_cast<int>(c.state);
  }
}

TEST_F(InGameUiFixture, TheAirTimeReadoutPulsesUntilTheLandingAndStays) {
  w_.Frames(1);
  auto* tw = E().GetService<kr::TweenService>();
  kr::Object* readout = hud_->Airtime_val.Get();
  hud_->EnableAirTime();
  EXPECT_TRUE(readout->ActiveSelf());
  // A quarter second takes the scale up to 1.1 and the next one takes it back to 1.
  w_.Seconds(0.25);
  EXPECT_NEAR(readout->LocalScale().x, 1.1, 0.01);
  w_.Seconds(0.25);
  EXPECT_NEAR(readout->LocalScale().x, 1.0, 0.01);  // ping-pong: back down, and on
  // At scale 1 a finished pulse and a running one look alike, so the tween service is asked
  // directly.
  EXPECT_TRUE(tw->IsTweening(*readout));
  hud_->UpdateAirTime(12.3456f);
  EXPECT_EQ(hud_->txt_AirTimeVal->text, "12.346 sec");
  // The number is kept unrounded; the rounding to 12.346 affects the text alone.
  EXPECT_FLOAT_EQ(hud_->i_AirtimeVal, 12.3456f);
  hud_->DisableAirTime();
  EXPECT_FALSE(tw->IsTweening(*readout));
  EXPECT_TRUE(readout->ActiveSelf());
}

TEST_F(InGameUiFixture, FillsGoToTheirBarsAndAMissingDamageBarIsSkipped) {
  w_.Frames(1);
  ui_->SetHealthFill(2.0f / 3.0f);
  EXPECT_NEAR(ui_->healthBar->fillAmount, 0.667, 0.001);
  ui_->SetParkingFill(0.5f);
  EXPECT_FLOAT_EQ(ui_->parkingBar->fillAmount, 0.5f);
  hud_->UpdateDamageVal(0.3f);  // no damage bar in this scene
  // The gas bar borrows the health bar's image, which still holds 0.667 from above, so reading
  // 0.25 proves that the gas update wrote it.
  hud_->_GasImg = ui_->healthBar;
  hud_->UpdateProgressBarOfGas(0.25f);
  EXPECT_FLOAT_EQ(ui_->healthBar->fillAmount, 0.25f);
}

}  // namespace
}  // namespace kickramp
