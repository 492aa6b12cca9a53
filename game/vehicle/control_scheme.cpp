/*
 * Builds each change as plain data in SchemeChange's field order: stored value, state,
 * accelerometer, wheel, marker, log. An empty optional means that field has no new value, unlike
 * false, which switches a flag off.
 */
#include "game/vehicle/control_scheme.h"

namespace kickramp {

SchemeChange TiltControlsChange() { return {0, std::nullopt, true, false, SchemeMarker::Tilt, {}}; }

SchemeChange SteeringControlsChange() {
  return {1, eCONTROLS::Steering, false, true, SchemeMarker::Steer, {}};
}

SchemeChange ButtonControlsChange() { return {2, eCONTROLS::Button, false, false, SchemeMarker::Button, {}}; }

// An unknown value such as 7 yields the same change as tilt, including the 0 to store; only
// `known` tells the two apart.
SchemeChange StartSchemeChange(int stored, bool& known) {
  known = true;
  switch (stored) {
    case static_cast<int>(ControlScheme::SteeringWheel):
      return SteeringControlsChange();
    case static_cast<int>(ControlScheme::ArrowButtons):
      return ButtonControlsChange();
    case static_cast<int>(ControlScheme::Tilt):
      return TiltControlsChange();
    default:
      known = false;
      return TiltControlsChange();
  }
}

// Stores 2 only when the key is absent; an existing choice is applied without a new stored value.
// Stored 0 returns an empty change.
SchemeChange ControlsSetChange(bool keyExists, int stored) {
  if (!keyExists) return {2, eCONTROLS::Button, false, false, SchemeMarker::None, {}};
  if (stored == static_cast<int>(ControlScheme::ArrowButtons))
    return {std::nullopt, eCONTROLS::Button, false, false, SchemeMarker::None, "Button"};
  if (stored == static_cast<int>(ControlScheme::SteeringWheel))
    return {std::nullopt, eCONTROLS::Steering, false, true, SchemeMarker::None, "Steering"};
  return {};
}

SchemeChange ChangeControlsChange(eCONTROLS current) {
  switch (current) {
    case eCONTROLS::None:
      return {2, eCONTROLS::Steering, true, false, SchemeMarker::None, {}};
    case eCONTROLS::Steering:
      return {2, eCONTROLS::Button, false, false, SchemeMarker::None, {}};
    case eCONTROLS::Button:
      return {1, eCONTROLS::Steering, false, true, SchemeMarker::None, {}};
  }
  return {};
}

}  // namespace kickramp
