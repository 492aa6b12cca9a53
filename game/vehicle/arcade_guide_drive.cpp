/*
 * Feeds the axes through GOdrive's clamping setters; when the drive or the input service is
 * missing, the frame is skipped and the drive keeps its last inputs.
 */
#include "game/vehicle/arcade_guide_drive.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/input/input_service.h"
#include "game/vehicle/arcade_go_drive.h"

namespace kickramp {

KR_REGISTER_COMPONENT(GUIDEdrive) {}

void GUIDEdrive::OnStart() { drive_ = GetComponent<GOdrive>(); }

void GUIDEdrive::OnFrame() {
  GOdrive* drive = drive_.Get();
  const auto* input = GetEngine().GetService<kr::InputService>();
  if (!drive || !input) return;
  drive->Thrust(input->GetAxis("Vertical"));
  drive->Steering(input->GetAxis("Horizontal"));
}

}  // namespace kickramp
