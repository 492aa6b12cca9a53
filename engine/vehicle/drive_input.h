// Driving input: what a player asks of a vehicle in one physics step, and the interface through which
// keyboards, gamepads and the device's tilt sensor are read. The app binds a source to the engine/input
// module (DriveSettings::SetSource); this module never polls devices itself.
#pragma once

namespace kr {

struct DriveInput {
  float throttle = 0;     // 0..1
  float brake = 0;        // 0..1; held at a standstill it reverses
  float steer = 0;        // -1 (full left) .. 1 (full right)
  bool handbrake = false;
  float tilt = 0;         // device roll, -1 (tilted left) .. 1 (tilted right); read by the on-screen controls
};

class DriveInputSource {
 public:
  virtual ~DriveInputSource() = default;
  // Fills `out` with the current state. Called once per physics step per reader.
  virtual void Read(DriveInput& out) = 0;
};

}  // namespace kr
