// VehicleControlButtons: the vehicle's on-screen controls: gas, brake, handbrake, left and right
// buttons, a steering wheel and tilt steering. It registers with its vehicle when it starts, and the
// vehicle samples it in its own physics step (Sample), so what is held acts in that very step.
//
// Which steering shows follows DriveSettings: tilt (steer by accelerometer) hides the left, right and
// wheel; the wheel scheme shows the wheel and hides left and right; with both flags off the left and
// right buttons show and steer (their steering ramps at buttonSteerSpeed). The layout is re-applied
// whenever the settings change.
//
// Mobile input (DriveSettings::MobileInput) off: when the component starts it hides every control and
// disables itself; keyboard and gamepad then drive the vehicle through the bound input source.
//
// Extension: the game's control-scheme operations live in a subclass (registered with
// Base<VehicleControlButtons>()), which overrides OnMobileInputStart to apply the stored scheme and
// carries its own scene objects; BrakeButton() and the Scheme helpers are there for it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/drive_input.h"

namespace kr {

class DriveButton;
class DriveSettings;
class SteeringWheelControl;
class VehiclePhysicsController;

class VehicleControlButtons : public Component {
 public:
  enum class Scheme { Tilt, Wheel, Buttons };

  Ref<VehiclePhysicsController> vehicle;  // unset: the first vehicle controller of the scene at start
  Ref<DriveButton> gasButton, brakeButton, leftButton, rightButton, handbrakeButton;
  Ref<SteeringWheelControl> steeringWheel;
  float tiltSensitivity = 1.5f;  // steer per unit of tilt
  float tiltDeadZone = 0.05f;    // tilt below this steers nothing
  float buttonSteerSpeed = 4;    // steering travel per second while a left/right button is held

  // The scheme in force from the settings.
  Scheme CurrentScheme() const;
  DriveSettings* Settings() const;
  // Shows or hides every control object.
  void SetControlsVisible(bool visible);
  // Shows the controls of the current scheme and hides the others.
  void ApplyLayout();
  DriveButton* BrakeButton() const { return brakeButton.Get(); }
  // What the controls ask for now; advances button steering and the wheel's spring by dt seconds.
  // Called once per physics step by the vehicle.
  DriveInput Sample(float dt);

  void OnStart() override;
  // Re-applies the layout when the settings changed (a version compare; the component is disabled
  // without mobile input, so desktop runs pay nothing).
  void OnFrame() override;
  void OnDeactivate() override;

 protected:
  // Called once at start when mobile input is on, after the layout (the game applies its stored scheme).
  virtual void OnMobileInputStart() {}

 private:
  float button_steer_ = 0;
  unsigned layout_version_ = ~0u;
};

}  // namespace kr
