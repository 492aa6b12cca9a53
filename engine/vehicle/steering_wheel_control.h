// SteeringWheelControl: the on-screen steering wheel. While a pointer holds it, its angle is what the
// drag sets (SetAngle, degrees, positive clockwise = right); released, it springs back to the centre.
// Its object is turned to show the angle. VehicleControlButtons advances it every physics step.
#pragma once

#include "engine/core/component.h"

namespace kr {

class SteeringWheelControl : public Component {
 public:
  float maxAngle = 200;     // degrees of wheel turn for full lock
  float returnSpeed = 600;  // degrees per second back to the centre once released

  bool IsHeld() const { return held_; }
  float Angle() const { return angle_; }
  void SetAngle(float degrees);  // from the pointer drag; clamped to +-maxAngle
  float Steer() const;           // -1..1
  void Grab() { held_ = true; }
  void Release() { held_ = false; }
  // Springs back while released and turns the object; dt in seconds.
  void Advance(float dt);

  void OnPointerDown(const PointerEvent&) override { Grab(); }
  void OnPointerUp(const PointerEvent&) override { Release(); }
  void OnDeactivate() override;

 private:
  bool held_ = false;
  float angle_ = 0;
};

}  // namespace kr
