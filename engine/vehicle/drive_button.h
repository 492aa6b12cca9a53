// DriveButton: one on-screen driving control (gas, brake, left, right, handbrake) on a UI element. It is
// held while a pointer is down on its element; VehicleControlButtons reads it every physics step.
// Scripts and tests press it with the Press and Release operations.
#pragma once

#include "engine/core/component.h"

namespace kr {

enum class DriveControl { Gas = 0, Brake = 1, Left = 2, Right = 3, Handbrake = 4 };

class DriveButton : public Component {
 public:
  DriveControl control = DriveControl::Gas;

  bool IsPressed() const { return pressed_ && IsActiveAndEnabled(); }
  void Press() { pressed_ = true; }
  void Release() { pressed_ = false; }

  void OnPointerDown(const PointerEvent&) override { Press(); }
  void OnPointerUp(const PointerEvent&) override { Release(); }
  void OnDeactivate() override { Release(); }

 private:
  bool pressed_ = false;
};

}  // namespace kr
