// On-screen controls, the bound input source and the settings that choose the steering scheme.
#include <gtest/gtest.h>

#include "car_fixture.h"
#include "engine/vehicle/drive_button.h"
#include "engine/vehicle/drive_settings.h"
#include "engine/vehicle/steering_wheel_control.h"
#include "engine/vehicle/vehicle_control_buttons.h"

namespace kr::test {
namespace {

// Stands in for the keyboard, gamepad and tilt sensor that the app binds.
class FakeDevice : public DriveInputSource {
 public:
  DriveInput state;
  void Read(DriveInput& out) override { out = state; }
};

// The game's extension of the controls: counts the start hook it is given.
class SchemeControls : public VehicleControlButtons {
 public:
  int mobileStarts = 0;

 protected:
  void OnMobileInputStart() override { ++mobileStarts; }
};

class ControlsTest : public CarFixture {
 protected:
  ControlsTest() {
    settings = E().AddService(std::make_unique<DriveSettings>());
    auto dev = std::make_unique<FakeDevice>();
    device = dev.get();
    settings->SetSource(std::move(dev));
  }
  // A canvas with the five buttons and a wheel, and the controls component driving `car`.
  SchemeControls* MakeControls(VehiclePhysicsController* car) {
    Object* canvas = Make("Canvas", {});
    auto* c = canvas->AddComponent<SchemeControls>();
    const char* names[5] = {"Gas", "Brake", "Left", "Right", "Handbrake"};
    for (int i = 0; i < 5; ++i) {
      buttons[i] = Make(names[i], {}, canvas)->AddComponent<DriveButton>();
      buttons[i]->control = DriveControl(i);
    }
    wheel = Make("Wheel", {}, canvas)->AddComponent<SteeringWheelControl>();
    c->gasButton = buttons[0];
    c->brakeButton = buttons[1];
    c->leftButton = buttons[2];
    c->rightButton = buttons[3];
    c->handbrakeButton = buttons[4];
    c->steeringWheel = wheel;
    c->vehicle = car;
    return c;
  }
  bool Shown(Component* c) const { return c->GetObject().ActiveSelf(); }

  DriveSettings* settings = nullptr;
  FakeDevice* device = nullptr;
  DriveButton* buttons[5] = {};
  SteeringWheelControl* wheel = nullptr;
};

TEST_F(ControlsTest, WithoutMobileInputTheControlsHideAndTheKeyboardDrives) {
  Ground(0, {40, 1, 400});
  VehiclePhysicsController* car = MakeCar({0, 0.3f, 0});
  car->readInput = true;
  SchemeControls* controls = MakeControls(car);
  Steps(1);
  EXPECT_FALSE(controls->Enabled());
  EXPECT_EQ(controls->mobileStarts, 0);
  for (DriveButton* b : buttons) EXPECT_FALSE(Shown(b));
  EXPECT_FALSE(Shown(wheel));
  device->state.throttle = 1;
  device->state.steer = -0.5f;
  Steps(50);
  EXPECT_EQ(car->throttle, 1);
  EXPECT_EQ(car->steer, -0.5f);
  EXPECT_GT(car->currentSpeed, 20);
}

TEST_F(ControlsTest, TheSchemeChoosesWhichSteeringShowsAndFollowsChanges) {
  settings->SetMobileInput(true);
  VehiclePhysicsController* car = MakeCar({0, 0.3f, 0});
  SchemeControls* controls = MakeControls(car);
  struct Case {
    bool tilt, wheel;
    bool arrowsShown, wheelShown;
  };
  const Case cases[] = {{false, false, true, false}, {false, true, false, true}, {true, false, false, false}, {true, true, false, false}};
  bool first = true;
  for (const Case& c : cases) {
    settings->SetSteerByAccelerometer(c.tilt);
    settings->SetSteerByWheel(c.wheel);
    Steps(1);  // the first frame starts the component, later ones re-apply the changed layout
    EXPECT_EQ(Shown(buttons[2]), c.arrowsShown) << c.tilt << c.wheel;
    EXPECT_EQ(Shown(buttons[3]), c.arrowsShown) << c.tilt << c.wheel;
    EXPECT_EQ(Shown(wheel), c.wheelShown) << c.tilt << c.wheel;
    EXPECT_TRUE(Shown(buttons[0]) && Shown(buttons[1]));
    if (first) {
      EXPECT_EQ(controls->mobileStarts, 1);
    }
    first = false;
  }
  EXPECT_EQ(controls->mobileStarts, 1);
  EXPECT_TRUE(controls->Enabled());
}

TEST_F(ControlsTest, HeldButtonsBecomeTheVehiclesInputAndMergeWithTheKeyboard) {
  settings->SetMobileInput(true);
  Ground(0, {40, 1, 400});
  VehiclePhysicsController* car = MakeCar({0, 0.3f, 0});
  car->readInput = true;
  SchemeControls* controls = MakeControls(car);
  controls->buttonSteerSpeed = 5;  // full steer in 0.2 s
  Steps(1);
  buttons[0]->Press();
  buttons[3]->Press();
  Steps(2);  // steering ramps: 0.1 per 0.02 s step
  EXPECT_EQ(car->throttle, 1);
  EXPECT_NEAR(car->steer, 0.1f, 0.11f);
  Steps(20);
  EXPECT_NEAR(car->steer, 1, 1e-5f);
  device->state.steer = -0.4f;  // the keyboard at the same time adds its steering
  Steps(1);
  EXPECT_NEAR(car->steer, 0.6f, 1e-5f);
  device->state = {};
  buttons[0]->Release();
  buttons[3]->Release();
  buttons[4]->Press();
  Steps(25);
  EXPECT_EQ(car->throttle, 0);
  EXPECT_NEAR(car->steer, 0, 1e-5f);
  EXPECT_TRUE(car->handbrake);
  controls->GetObject().SetActive(false);  // gone controls leave no input behind
  Steps(1);
  EXPECT_FALSE(car->handbrake);
}

TEST_F(ControlsTest, TiltSteersThroughTheDeviceWithADeadZone) {
  settings->SetMobileInput(true);
  settings->SetSteerByAccelerometer(true);
  VehiclePhysicsController* car = MakeCar({0, 0.3f, 0});
  car->readInput = true;
  MakeControls(car);
  const struct {
    float tilt, steer;
  } cases[] = {{0.4f, 0.6f}, {-0.2f, -0.3f}, {0.03f, 0}, {0.9f, 1}};
  for (auto c : cases) {
    device->state.tilt = c.tilt;
    Steps(1);
    EXPECT_NEAR(car->steer, c.steer, 1e-5f) << c.tilt;
  }
}

TEST_F(ControlsTest, TheSteeringWheelSteersWhileHeldAndSpringsBack) {
  settings->SetMobileInput(true);
  settings->SetSteerByWheel(true);
  VehiclePhysicsController* car = MakeCar({0, 0.3f, 0});
  car->readInput = true;
  MakeControls(car);
  Steps(1);
  wheel->Grab();
  wheel->SetAngle(100);  // half of the default 200 degrees
  Steps(5);
  EXPECT_NEAR(car->steer, 0.5f, 1e-5f);
  EXPECT_NEAR(wheel->GetObject().LocalEulerAngles().z, 260, 0.1f);  // turned clockwise on screen
  wheel->SetAngle(-500);
  Steps(1);
  EXPECT_NEAR(car->steer, -1, 1e-5f);
  wheel->Release();
  Steps(10);  // 600 degrees per second back: 200 degrees in a third of a second
  EXPECT_GT(car->steer, -0.45f);
  Steps(10);
  EXPECT_NEAR(car->steer, 0, 1e-5f);
}

}  // namespace
}  // namespace kr::test
