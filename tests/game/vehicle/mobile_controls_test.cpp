/*
 * Runs the on-screen controls and the interface root together in a small world and checks that a
 * scheme choice reaches every place that holds it: the stored preference, the static control
 * state, the drive settings, the marker and the toggle's icon. A test stores a preference if it
 * needs one, builds the objects, then runs frames so that the components start and the root's
 * delayed ControlsSet follows. After that it presses buttons by calling their methods and reads
 * the results.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/vehicle/drive_settings.h"
#include "engine/ui/image.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/ui/ingame/in_game_ui_manager.h"
#include "game/vehicle/mobile_control_buttons.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// The on-screen controls with their choice buttons and marker, and the interface root's toggle.
class ControlsFixture : public ::testing::Test {
 protected:
  // The control state is static and outlives a test, so a scheme published by one test would
  // otherwise still be in force in the next.
  ControlsFixture() { StaticVariables::mControlState = eCONTROLS::None; }

  // Only creates and wires the objects; the components start in the first frame run afterwards. A
  // preference must therefore be set before that frame, or the controls start without it.
  void Build(bool mobileInput) {
    kr::Engine& e = w_.E();
    settings_ = e.AddService(std::make_unique<kr::DriveSettings>());
    settings_->SetMobileInput(mobileInput);
    kr::Object* root = e.CreateObject("InGameUI");
    ui_ = root->AddComponent<InGameUiManager>();
    ui_->mImg_btnControl = e.CreateObject("Toggle", root)->AddComponent<kr::Image>();
    ui_->msprite_Steering = kr::AssetRef{"icons/wheel.png"};
    ui_->msprite_Button = kr::AssetRef{"icons/arrows.png"};
    kr::Object* ctl = e.CreateObject("Controls", root);
    controls_ = ctl->AddComponent<MobileControlButtons>();
    ui_->script_MobileControls = controls_;
    // Wired as the interface root wires it.
    controls_->onSchemeApplied.calls = {{kr::Ref<kr::Component>(ui_), "ChangeImage", {}}};
    const char* names[] = {"Tilt", "Steer", "Button"};
    for (int i = 0; i < 3; ++i) {
      kr::Object* b = e.CreateObject(names[i], ctl);
      // The buttons stand at x = 100, 300 and 500, so the marker's x alone tells which one it was
      // moved to.
      b->SetPosition({100.0f + 200.0f * float(i), 300, 0});
      (i == 0 ? controls_->Tilt : i == 1 ? controls_->Steer : controls_->Button) = b;
    }
    controls_->SelIcon = e.CreateObject("SelIcon", ctl);
  }
  int Stored() { return keys::Controls.Get(w_.P()); }

  test::GameWorld w_;
  kr::DriveSettings* settings_ = nullptr;
  InGameUiManager* ui_ = nullptr;
  MobileControlButtons* controls_ = nullptr;
};

TEST_F(ControlsFixture, AFreshInstallStartsOnTiltAndControlsSetLeavesIt) {
  Build(true);
  w_.Frames(1);  // the controls start: tilt, stored 0
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(settings_->SteerByAccelerometer());
  EXPECT_NEAR(controls_->SelIcon->Position().x, 100, 1e-3);
  w_.Seconds(0.1);  // the interface root's ControlsSet, 0.01 s after its start, finds 0
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(StaticVariables::mControlState, eCONTROLS::None);
  EXPECT_TRUE(settings_->SteerByAccelerometer());
  EXPECT_FALSE(settings_->SteerByWheel());
}

// ControlsSet can come before the controls have started: the page flow calls it as it starts,
// before the HUD's components start, and level 1 keeps the HUD hidden behind its help page.
TEST_F(ControlsFixture, AFreshInstallStartsOnTiltEvenWhenControlsSetComesFirst) {
  Build(true);
  // Hidden before the first frame, so the controls cannot start and store tilt themselves; the 0
  // expected below has to come about through ControlsSet.
  controls_->GetObject().SetActive(false);
  w_.Seconds(0.1);  // the interface root's ControlsSet, the controls not started
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(StaticVariables::mControlState, eCONTROLS::None);
  EXPECT_TRUE(settings_->SteerByAccelerometer());
  EXPECT_NEAR(controls_->SelIcon->Position().x, 100, 1e-3);
  controls_->GetObject().SetActive(true);  // the help page closes
  w_.Frames(2);
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(settings_->SteerByAccelerometer());
}

TEST_F(ControlsFixture, WithoutAStoredSchemeControlsSetPicksTheButtons) {
  Build(false);  // desktop: the on-screen controls hide, the scheme is still chosen
  // With mobile input off the controls do not store tilt as they start, so ControlsSet finds no
  // value and takes the branch that picks the buttons and stores 2.
  w_.Seconds(0.1);
  EXPECT_EQ(Stored(), 2);
  EXPECT_EQ(StaticVariables::mControlState, eCONTROLS::Button);
  EXPECT_FALSE(settings_->SteerByAccelerometer());
  EXPECT_FALSE(settings_->SteerByWheel());
  // The icon shows the scheme the next press leads to, not the one in force: the wheel while the
  // buttons steer, the arrows while the wheel does.
  EXPECT_EQ(ui_->mImg_btnControl->sprite.path, "icons/wheel.png");
  EXPECT_FALSE(controls_->Enabled());
}

TEST_F(ControlsFixture, AStoredWheelStartsOnTheWheel) {
  keys::Controls.Set(w_.P(), 1);
  Build(true);
  w_.Seconds(0.1);
  EXPECT_EQ(StaticVariables::mControlState, eCONTROLS::Steering);
  EXPECT_TRUE(settings_->SteerByWheel());
  EXPECT_FALSE(settings_->SteerByAccelerometer());
  EXPECT_NEAR(controls_->SelIcon->Position().x, 300, 1e-3);
  EXPECT_TRUE(w_.E().Log().Contains("Steering"));
}

TEST_F(ControlsFixture, TheToggleGoesButtonsWheelButtonsFromTheWheel) {
  keys::Controls.Set(w_.P(), 1);
  Build(true);
  w_.Seconds(0.1);
  struct Step {
    eCONTROLS state;
    int stored;
    bool wheel;
    const char* icon;
  };
  for (const Step& s : {Step{eCONTROLS::Button, 2, false, "icons/wheel.png"},
                        Step{eCONTROLS::Steering, 1, true, "icons/arrows.png"},
                        Step{eCONTROLS::Button, 2, false, "icons/wheel.png"}}) {
    // The steps depend on each other: each press goes on from the state the one before published,
    // starting from the stored wheel.
    ui_->ChangeControls();
    EXPECT_EQ(StaticVariables::mControlState, s.state);
    EXPECT_EQ(Stored(), s.stored);
    EXPECT_EQ(settings_->SteerByWheel(), s.wheel);
    EXPECT_FALSE(settings_->SteerByAccelerometer());
    EXPECT_EQ(ui_->mImg_btnControl->sprite.path, s.icon);
  }
  EXPECT_TRUE(w_.E().Log().Contains("controls Steering"));
  EXPECT_TRUE(w_.E().Log().Contains("controls Button"));
}

TEST_F(ControlsFixture, TheChoiceButtonsMoveTheMarkerAndStoreTheirScheme) {
  Build(true);
  // Lets the start and the delayed ControlsSet pass first, so that what is read below comes from
  // the presses alone.
  w_.Seconds(0.1);
  controls_->ButtonControls();
  EXPECT_EQ(Stored(), 2);
  // Button is the third in the row: 100 + 200 x 2 = 500.
  EXPECT_NEAR(controls_->SelIcon->Position().x, 500, 1e-3);
  EXPECT_EQ(controls_->CurrentScheme(), kr::VehicleControlButtons::Scheme::Buttons);
  controls_->SteeringControls();
  EXPECT_EQ(controls_->CurrentScheme(), kr::VehicleControlButtons::Scheme::Wheel);
  controls_->TiltControls();
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(controls_->CurrentScheme(), kr::VehicleControlButtons::Scheme::Tilt);
  // Tilt has no state of its own: the wheel's stays published.
  EXPECT_EQ(StaticVariables::mControlState, eCONTROLS::Steering);
}

TEST_F(ControlsFixture, AStoredValueThatNamesNoSchemeStartsOnTilt) {
  // Stored values run from 0 to 2, so 9 matches no scheme; the log line is what tells this start
  // from one with a stored tilt.
  keys::Controls.Set(w_.P(), 9);
  Build(true);
  w_.Frames(1);
  EXPECT_TRUE(settings_->SteerByAccelerometer());
  EXPECT_TRUE(w_.E().Log().Contains("names no scheme"));
}

}  // namespace
}  // namespace kickramp
