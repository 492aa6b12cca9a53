// DriveSettings: the vehicle controllers' settings shared by every vehicle of one Engine (a service):
// the steering scheme of the on-screen controls and whether they are shown at all, and the
// keyboard/gamepad/tilt source that the app binds.
//
// Steering schemes: steer by accelerometer (tilt), steer by on-screen wheel, and with both off the
// left and right buttons steer. Setting one flag does not clear the other; with both on, tilt wins.
//
// Settings keys: vehicle.mobile_input (bool, default false on desktop builds) shows the on-screen
// controls; vehicle.steer_by_accelerometer and vehicle.steer_by_wheel (bool, default false) give the
// starting scheme.
#pragma once

#include <memory>

#include "engine/core/service.h"
#include "engine/vehicle/drive_input.h"

namespace kr {

class Settings;

class DriveSettings : public Service {
 public:
  DriveSettings() = default;
  explicit DriveSettings(const Settings& settings);

  bool MobileInput() const { return mobile_input_; }
  void SetMobileInput(bool on) { mobile_input_ = on; ++version_; }
  bool SteerByAccelerometer() const { return steer_by_accelerometer_; }
  void SetSteerByAccelerometer(bool on) { steer_by_accelerometer_ = on; ++version_; }
  bool SteerByWheel() const { return steer_by_wheel_; }
  void SetSteerByWheel(bool on) { steer_by_wheel_ = on; ++version_; }
  // Bumped on every change, so the on-screen controls re-layout only when something changed.
  unsigned Version() const { return version_; }

  // Owned; null clears it. Vehicles that read input poll it once per physics step.
  void SetSource(std::unique_ptr<DriveInputSource> source) { source_ = std::move(source); }
  DriveInputSource* Source() const { return source_.get(); }

 private:
  bool mobile_input_ = false;
  bool steer_by_accelerometer_ = false;
  bool steer_by_wheel_ = false;
  unsigned version_ = 0;
  std::unique_ptr<DriveInputSource> source_;
};

}  // namespace kr
