/*
 * The chosen viewpoint is held as a reference and read again each frame, so the glide follows a
 * viewpoint that moves and simply bends when another is picked halfway.
 */
#include "game/camera/cam_for_ts.h"

#include "engine/script/script_statics.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/input/input_service.h"

namespace kickramp {

namespace {
constexpr float kGlideRate = 2.0f;               // per second
constexpr kr::Vec3 kViewpointShift{0.5f, 0, 0};  // metres, world
}  // namespace

KR_REGISTER_COMPONENT(CamForTS) {
  KR_FIELDS(Truck_CamPos, Is_Sart, camPos);
  KR_OPS(At_FirstTruck, IsStarted);
}

void CamForTS::OnStart() {
  if (!Truck_CamPos.empty()) camPos = Truck_CamPos.front();
}

void CamForTS::At_FirstTruck(int pos) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= Truck_CamPos.size()) {
    Log().Warning("CamForTS on " + GetObject().Path() + ": no viewpoint " + std::to_string(pos) + " (" +
                  std::to_string(Truck_CamPos.size()) + " viewpoints)");
    return;
  }
  // Set only once the index has passed the check, so a rejected call changes neither the flag nor
  // the view.
  Is_Sart = true;
  camPos = Truck_CamPos[static_cast<std::size_t>(pos)];
}

void CamForTS::OnFrame() {
  if (const auto* input = GetEngine().GetService<kr::InputService>())
    if (input->GetKeyDown(kr::Key::P) && !Truck_CamPos.empty()) camPos = Truck_CamPos.front();
  kr::Object* view = camPos.Get();
  if (!view) return;
  kr::Object& o = GetObject();
  // A share of the way still left, so the glide slows as it nears: a 0.02 s frame covers 4% of it,
  // and one of 0.5 s or more arrives at once.
  const float t = kr::Clamp01(kGlideRate * static_cast<float>(GetEngine().GetTime().deltaTime));
  o.SetPosition(kr::Lerp(o.Position(), view->Position() + kViewpointShift, t));
  o.SetRotation(kr::Quat::Slerp(o.Rotation(), view->Rotation(), t));
}

}  // namespace kickramp
