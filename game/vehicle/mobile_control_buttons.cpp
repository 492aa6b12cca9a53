#include "game/vehicle/mobile_control_buttons.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/drive_settings.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/vehicle/control_scheme.h"

namespace kickramp {

namespace {
const char* StateName(eCONTROLS s) {
  switch (s) {
    case eCONTROLS::None:
      return "None";
    case eCONTROLS::Steering:
      return "Steering";
    case eCONTROLS::Button:
      return "Button";
  }
  return "?";
}
}  // namespace

KR_REGISTER_COMPONENT(MobileControlButtons) {
  t.Base<kr::VehicleControlButtons>();
  KR_REQUIRED_FIELDS(SelIcon, Steer, Button, Tilt);
  KR_FIELD(onSchemeApplied);
  KR_OPS(TiltControls, SteeringControls, ButtonControls, ControlsSet, ChangeControls);
}

void MobileControlButtons::OnMobileInputStart() {
  if (schemeApplied_) return;
  schemeApplied_ = true;
  const int stored = keys::Controls.Get(PlayerPrefs(GetEngine()));
  bool known = true;
  const SchemeChange change = StartSchemeChange(stored, known);
  if (!known)
    Log().Warning("controls: stored scheme " + std::to_string(stored) + " names no scheme; using tilt");
  Apply(change);
}

void MobileControlButtons::TiltControls() { Apply(TiltControlsChange()); }
void MobileControlButtons::SteeringControls() { Apply(SteeringControlsChange()); }
void MobileControlButtons::ButtonControls() { Apply(ButtonControlsChange()); }

void MobileControlButtons::ControlsSet() {
  // The vehicle is shown by the holder when the interface root starts, which may come after these
  // controls started and looked for it.
  if (!vehicle) vehicle = GetEngine().FindFirst<kr::VehiclePhysicsController>();
  // The page flow asks as soon as it starts, which can come before these controls start (the
  // interface root's components start before the HUD's, and level 1 keeps the HUD hidden behind its
  // help page). The scheme they start with comes first, so a fresh install stores tilt (0) and this
  // call then finds it.
  if (!IsStarted())
    if (const kr::DriveSettings* s = Settings(); s && s->MobileInput()) OnMobileInputStart();
  const kr::Prefs& prefs = PlayerPrefs(GetEngine());
  Apply(ControlsSetChange(prefs.HasKey(keys::Controls.name), keys::Controls.Get(prefs)));
}

void MobileControlButtons::ChangeControls() {
  Log().Info(std::string("controls ") + StateName(StaticVariables::mControlState));
  Apply(ChangeControlsChange(StaticVariables::mControlState));
}

void MobileControlButtons::Apply(const SchemeChange& c) {
  if (!c.log.empty()) Log().Info(std::string(c.log));
  if (c.stored) keys::Controls.Set(PlayerPrefs(GetEngine()), *c.stored);
  if (c.state) StaticVariables::mControlState = *c.state;
  if (kr::DriveSettings* s = Settings()) {
    if (c.accelerometer) s->SetSteerByAccelerometer(*c.accelerometer);
    if (c.wheel) s->SetSteerByWheel(*c.wheel);
  }
  kr::Object* target = nullptr;
  switch (c.marker) {
    case SchemeMarker::Tilt:
      target = Tilt.Get();
      break;
    case SchemeMarker::Steer:
      target = Steer.Get();
      break;
    case SchemeMarker::Button:
      target = Button.Get();
      break;
    case SchemeMarker::None:
      break;
  }
  if (kr::Object* icon = SelIcon.Get(); icon && target) icon->SetPosition(target->Position());
  onSchemeApplied.Invoke(&Log());
}

}  // namespace kickramp
