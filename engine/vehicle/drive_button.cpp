#include "engine/vehicle/drive_button.h"

#include "engine/core/registry.h"

namespace kr {

KR_REGISTER_ENUM(DriveControl, {{"Gas", 0}, {"Brake", 1}, {"Left", 2}, {"Right", 3}, {"Handbrake", 4}});

KR_REGISTER_COMPONENT(DriveButton) {
  t.Field("control", &DriveButton::control);
  t.Op("Press", &DriveButton::Press);
  t.Op("Release", &DriveButton::Release);
}

}  // namespace kr
