/*
 * Turns the held on-screen controls into one DriveInput and keeps the matching control objects
 * shown. OnStart either hides everything and disables the component, or hands the controls to the
 * vehicle and lays them out. Sample both reads and advances: a second call in the same step would
 * move the button ramp or the wheel's spring twice.
 */
#include "engine/vehicle/vehicle_control_buttons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/vehicle/drive_button.h"
#include "engine/vehicle/drive_settings.h"
#include "engine/vehicle/steering_wheel_control.h"
#include "engine/vehicle/vehicle_physics_controller.h"

namespace kr {

namespace {

void Show(Component* c, bool on) {
  if (c) c->GetObject().SetActive(on);
}

bool Held(const Ref<DriveButton>& b) { return b && b->IsPressed(); }

}  // namespace

DriveSettings* VehicleControlButtons::Settings() const { return GetEngine().GetService<DriveSettings>(); }

VehicleControlButtons::Scheme VehicleControlButtons::CurrentScheme() const {
  const DriveSettings* s = Settings();
  if (s && s->SteerByAccelerometer()) return Scheme::Tilt;
  if (s && s->SteerByWheel()) return Scheme::Wheel;
  return Scheme::Buttons;
}

void VehicleControlButtons::SetControlsVisible(bool visible) {
  Show(gasButton.Get(), visible);
  Show(brakeButton.Get(), visible);
  Show(handbrakeButton.Get(), visible);
  Show(leftButton.Get(), visible);
  Show(rightButton.Get(), visible);
  Show(steeringWheel.Get(), visible);
}

void VehicleControlButtons::ApplyLayout() {
  const Scheme s = CurrentScheme();
  Show(gasButton.Get(), true);
  Show(brakeButton.Get(), true);
  Show(handbrakeButton.Get(), true);
  Show(leftButton.Get(), s == Scheme::Buttons);
  Show(rightButton.Get(), s == Scheme::Buttons);
  Show(steeringWheel.Get(), s == Scheme::Wheel);
  if (const DriveSettings* ds = Settings()) layout_version_ = ds->Version();
}

void VehicleControlButtons::OnStart() {
  const DriveSettings* s = Settings();
  if (!s || !s->MobileInput()) {
    SetControlsVisible(false);
    SetEnabled(false);
    return;
  }
  if (!vehicle) vehicle = Ref<VehiclePhysicsController>(GetEngine().FindFirst<VehiclePhysicsController>());
  if (VehiclePhysicsController* v = vehicle.Get()) v->SetTouchControls(this);
  ApplyLayout();
  // Runs last, so the vehicle and the layout are in place; a scheme changed here bumps the
  // version, and OnFrame lays out again.
  OnMobileInputStart();
}

void VehicleControlButtons::OnFrame() {
  const DriveSettings* s = Settings();
  if (s && s->Version() != layout_version_) ApplyLayout();
}

DriveInput VehicleControlButtons::Sample(float dt) {
  const DriveSettings* s = Settings();
  DriveInput in;
  in.throttle = Held(gasButton) ? 1.0f : 0.0f;
  in.brake = Held(brakeButton) ? 1.0f : 0.0f;
  in.handbrake = Held(handbrakeButton);
  switch (CurrentScheme()) {
    case Scheme::Tilt: {
      // Only tilt is taken from this separate read; the vehicle merges the source's pedals and
      // steering itself.
      DriveInput device;
      if (s && s->Source()) s->Source()->Read(device);
      // Past the dead zone the tilt is used whole, so steering starts at 0.05 x 1.5 = 0.075 and
      // reaches full lock at a tilt of about 0.67.
      const float tilt = std::fabs(device.tilt) < tiltDeadZone ? 0.0f : device.tilt;
      in.steer = std::clamp(tilt * tiltSensitivity, -1.0f, 1.0f);
      break;
    }
    case Scheme::Wheel:
      if (SteeringWheelControl* w = steeringWheel.Get()) {
        w->Advance(dt);
        in.steer = w->Steer();
      }
      break;
    case Scheme::Buttons: {
      const float want = (Held(rightButton) ? 1.0f : 0.0f) - (Held(leftButton) ? 1.0f : 0.0f);
      const float step = std::max(0.1f, buttonSteerSpeed) * dt;
      // At 4 per second and 0.02 s a step moves 0.08, so centre to full lock takes 13 steps.
      // Letting go, or holding both buttons, ramps back to 0 at the same rate.
      button_steer_ = want > button_steer_ ? std::min(want, button_steer_ + step) : std::max(want, button_steer_ - step);
      in.steer = button_steer_;
      break;
    }
  }
  return in;
}

void VehicleControlButtons::OnDeactivate() { button_steer_ = 0; }

KR_REGISTER_COMPONENT(VehicleControlButtons) {
  KR_FIELD(vehicle);
  KR_FIELD(gasButton);
  KR_FIELD(brakeButton);
  KR_FIELD(leftButton);
  KR_FIELD(rightButton);
  KR_FIELD(handbrakeButton);
  KR_FIELD(steeringWheel);
  KR_FIELD(tiltSensitivity);
  KR_FIELD(tiltDeadZone);
  KR_FIELD(buttonSteerSpeed);
  KR_OP(ApplyLayout);
}

}  // namespace kr
