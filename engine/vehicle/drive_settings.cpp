/*
 * Takes the starting flags from the settings store; the version stays 0, since only the setters
 * raise it.
 */
#include "engine/vehicle/drive_settings.h"

#include "engine/core/settings.h"

namespace kr {

DriveSettings::DriveSettings(const Settings& s)
    : mobile_input_(s.GetBool("vehicle.mobile_input", false)),
      steer_by_accelerometer_(s.GetBool("vehicle.steer_by_accelerometer", false)),
      steer_by_wheel_(s.GetBool("vehicle.steer_by_wheel", false)) {}

}  // namespace kr
