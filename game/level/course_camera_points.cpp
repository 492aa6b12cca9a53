/*
 * Turns the checkpoints under the course builder's object into child points for a camera path,
 * once, at creation; with none it logs a warning and adds nothing.
 */
#include "game/level/course_camera_points.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/level/course_builder.h"

namespace kickramp {

KR_REGISTER_COMPONENT(CourseCameraPoints) {
  KR_FIELDS(mf_Height, mf_Back, mv_RestOffset);
}

void CourseCameraPoints::OnCreate() {
  kr::Engine& e = GetEngine();
  CourseBuilder* builder = e.FindFirst<CourseBuilder>(true);
  kr::Object* checkpoints = builder ? builder->GetObject().Find("CheckPoints") : nullptr;
  if (!checkpoints || checkpoints->ChildCount() == 0) {
    Log().Warning("CourseCameraPoints on " + GetObject().Path() + ": no built course with checkpoints; no fly-through");
    return;
  }
  std::vector<kr::Vec3> points;
  // The empty check above keeps this unsigned start from wrapping; three checkpoints give 2, then
  // 1, leaving 0 for the resting point.
  for (std::size_t i = checkpoints->ChildCount() - 1; i >= 1; --i) {
    const kr::Object* cp = checkpoints->Child(i);
    // The offset turns with the checkpoint, so a banked or turned one moves its point accordingly.
    points.push_back(cp->Position() + cp->Rotation() * kr::Vec3{0, mf_Height, -mf_Back});
  }
  points.push_back(checkpoints->Child(0)->Position() + mv_RestOffset);
  for (std::size_t i = 0; i < points.size(); ++i)
    e.CreateObject("Point " + std::to_string(i), &GetObject())->SetPosition(points[i]);
}

}  // namespace kickramp
