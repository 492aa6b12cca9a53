// MobileControlButtons: the vehicle's on-screen controls with the game's control-scheme choice:
// tilt (0), steering wheel (1) or arrow buttons (2), stored under "sv_iprefControls" and published
// in StaticVariables::mControlState (game/vehicle/control_scheme.h has the table).
//
// When it starts with mobile input on it applies the stored scheme (default tilt); without mobile
// input the engine's controls hide and disable themselves, and the keyboard or gamepad drives, but
// ControlsSet and ChangeControls still store and publish the choice. Every change ends with
// `onSchemeApplied`, which the scene wires to the interface root's and the HUD's ChangeImage so
// that their toggle icons show the scheme in force.
//
// SelIcon is the selection marker of the control-selection page; it moves onto the choice button
// (Tilt, Steer or Button) of the scheme chosen.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/vehicle/vehicle_control_buttons.h"

namespace kr {
class Object;
}

namespace kickramp {

struct SchemeChange;

class MobileControlButtons : public kr::VehicleControlButtons {
 public:
  kr::Ref<kr::Object> SelIcon;
  kr::Ref<kr::Object> Steer;
  kr::Ref<kr::Object> Button;
  kr::Ref<kr::Object> Tilt;
  kr::EventList onSchemeApplied;  // after every change of scheme

  void TiltControls();
  void SteeringControls();
  void ButtonControls();
  // Play begins: the stored wheel or buttons choice, or the buttons when nothing is stored.
  void ControlsSet();
  // The in-game toggle.
  void ChangeControls();

 protected:
  void OnMobileInputStart() override;

 private:
  void Apply(const SchemeChange& change);

  // The stored scheme has been applied once, by the start or by a ControlsSet that came before it.
  bool schemeApplied_ = false;
};

}  // namespace kickramp
