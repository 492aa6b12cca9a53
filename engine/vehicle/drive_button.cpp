/*
 * Registers the on-screen button with the engine: which control it stands for, and its two
 * operations.
 */
#include "engine/vehicle/drive_button.h"

#include "engine/core/registry.h"

namespace kr {

KR_REGISTER_ENUM(DriveControl, {{"Gas", 0}, {"Brake", 1}, {"Left", 2}, {"Right", 3}, {"Handbrake", 4}});

KR_REGISTER_COMPONENT(DriveButton) {
  KR_FIELD(control);
  KR_OP(Press);
  KR_OP(Release);
}

}  // namespace kr
