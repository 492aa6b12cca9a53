// The control schemes of the on-screen driving controls and how each operation changes them.
//
// Three schemes are stored under "sv_iprefControls": 0 tilt (the accelerometer steers), 1 steering
// wheel (an on-screen wheel), 2 arrow buttons (left and right buttons; both steering flags off).
// The published state StaticVariables::mControlState names only the wheel (Steering) and the
// buttons (Button); tilt leaves it as it was.
//
// Each operation is described here as a change (what to store, publish, switch and where the
// selection marker goes) and applied by the controls component, so the table can be checked
// without a scene.
#pragma once

#include <optional>
#include <string_view>

#include "game/state/game_enums.h"

namespace kickramp {

// The three schemes by their stored value.
enum class ControlScheme : int { Tilt = 0, SteeringWheel = 1, ArrowButtons = 2 };

// The choice button the selection marker moves to.
enum class SchemeMarker { None, Tilt, Steer, Button };

struct SchemeChange {
  std::optional<int> stored;          // value written under "sv_iprefControls"
  std::optional<eCONTROLS> state;     // new StaticVariables::mControlState
  std::optional<bool> accelerometer;  // steer by accelerometer
  std::optional<bool> wheel;          // steer by the on-screen wheel
  SchemeMarker marker = SchemeMarker::None;
  std::string_view log;               // line for the log, empty for none
  bool operator==(const SchemeChange&) const = default;
};

// The three choice buttons.
SchemeChange TiltControlsChange();
SchemeChange SteeringControlsChange();
SchemeChange ButtonControlsChange();

// The scheme the controls apply when they start, from the stored value (absent reads 0). A value
// that names no scheme falls back to tilt, the default; `known` tells the caller to report it.
SchemeChange StartSchemeChange(int stored, bool& known);

// ControlsSet, run when play begins: applies the stored wheel or buttons choice, picks the buttons
// when nothing is stored, and leaves tilt (or any other value) alone.
SchemeChange ControlsSetChange(bool keyExists, int stored);

// The in-game toggle, by the state in force: None (tilt) goes to the wheel state with the
// accelerometer on, the wheel goes to the buttons, the buttons go back to the wheel.
SchemeChange ChangeControlsChange(eCONTROLS current);

}  // namespace kickramp
