/*
 * Moves an object along a list of points by spending a distance budget, speed times frame time,
 * once per physics step. The points are collected afresh each step, and target_ carries the
 * progress from one step to the next. Play and Stop only flip moving_, so a stopped mover resumes
 * towards the same target. Position and rotation go through the rigid body when there is one,
 * otherwise straight to the object.
 */
#include "engine/vehicle/waypoint_mover.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/rigid_body.h"

namespace kr {

// Unresolved waypoints and destroyed children are left out, so target_ indexes the remaining
// points rather than the authored list.
void WaypointMover::CollectPoints(std::vector<Object*>& out) const {
  out.clear();
  if (!waypoints.empty()) {
    for (const auto& w : waypoints)
      if (Object* o = w.Get()) out.push_back(o);
    return;
  }
  if (Object* r = route.Get())
    for (std::size_t i = 0; i < r->ChildCount(); ++i)
      if (!r->Child(i)->IsDestroyed()) out.push_back(r->Child(i));
}

std::vector<Object*> WaypointMover::Points() const {
  std::vector<Object*> out;
  CollectPoints(out);
  return out;
}

void WaypointMover::Play() { moving_ = true; }
void WaypointMover::Stop() { moving_ = false; }

void WaypointMover::OnStart() {
  if (Points().empty())
    Log().Warning("vehicle: " + GetObject().Path() + ": WaypointMover.waypoints: the route has no points; nothing moves");
  if (playOnStart) Play();
}

void WaypointMover::OnPhysicsStep() {
  if (!moving_) return;
  RigidBody* body = GetComponent<RigidBody>();
  if (body && body->InWorld() && !body->IsKinematic()) return;  // a wreck is the simulation's now
  CollectPoints(scratch_);
  const std::vector<Object*>& points = scratch_;
  if (points.empty()) return;
  Object& self = GetObject();
  Vec3 pos = self.Position();
  float budget = speed * float(GetEngine().GetTime().deltaTime);
  Vec3 heading;
  // Leftover distance carries past a corner: at 10 m/s and 0.02 s the budget is 0.2 m, so a point
  // 0.05 m away leaves 0.15 m for the next leg. Coincident points use no budget, and the cap of 64
  // ends a loop over them.
  for (int guard = 0; guard < 64 && budget > 0; ++guard) {
    // The list may have shrunk since the last step, so the index is brought back into range before
    // use.
    if (target_ >= int(points.size())) target_ = loop ? 0 : int(points.size()) - 1;
    const Vec3 goal = points[std::size_t(target_)]->Position();
    const Vec3 d = goal - pos;
    const float dist = d.Length();
    if (dist > 1e-5f) heading = d / dist;
    if (dist > budget) {
      pos += d * (budget / dist);
      budget = 0;
      break;
    }
    pos = goal;
    budget -= dist;
    if (target_ + 1 < int(points.size())) {
      ++target_;
    } else if (loop) {
      target_ = 0;
    } else {
      moving_ = false;
      break;
    }
  }
  if (body) body->MovePosition(pos);
  else self.SetPosition(pos);
  if (faceDirection && heading.LengthSq() > 0.5f) {
    Quat want = Quat::LookRotation(heading);
    Quat now = self.Rotation();
    if (turnSpeed > 0) {
      float angle = Angle(now, want);
      float step = turnSpeed * float(GetEngine().GetTime().deltaTime);
      // Turns by a fraction of the gap: at 90 degrees per second and 0.02 s the step is 1.8
      // degrees, which is 0.04 of a 45 degree gap.
      want = angle > step ? Quat::Slerp(now, want, step / angle) : want;
    }
    if (body) body->MoveRotation(want);
    else self.SetRotation(want);
  }
}

KR_REGISTER_COMPONENT(WaypointMover) {
  KR_FIELD(waypoints);
  KR_FIELD(route);
  KR_FIELD(speed);
  KR_FIELD(loop);
  KR_FIELD(playOnStart);
  KR_FIELD(faceDirection);
  KR_FIELD(turnSpeed);
  KR_OP(Play);
  KR_OP(Stop);
}

}  // namespace kr
