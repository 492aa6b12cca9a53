// WaypointMover: moves its object (a kinematic RigidBody when it has one) along a route of points at
// a constant speed, once or round and round, facing where it goes. Traffic uses it; a traffic car
// that is hit becomes a dynamic wreck, and the mover then leaves it alone.
//
// The route is `waypoints`, or when that is empty the children of `route` in order. Points are read
// every step (they may move). The object starts from where it stands towards the first point; with
// `loop` the last point leads back to the first, otherwise the mover stops at the last point.
// Moves in OnPhysicsStep, so a kinematic body pushes what it meets with the speed of the route.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kr {

class Object;

class WaypointMover : public Component {
 public:
  std::vector<Ref<Object>> waypoints;
  Ref<Object> route;
  float speed = 10;           // m/s
  bool loop = true;
  bool playOnStart = true;
  bool faceDirection = true;  // turn the object to face its direction of travel
  float turnSpeed = 0;        // degrees per second towards the new heading; 0 turns at once

  void Play();  // starts or resumes towards the current target point
  void Stop();
  bool IsMoving() const { return moving_; }
  int TargetIndex() const { return target_; }
  // Points of the route in travel order (the resolved waypoints or route children).
  std::vector<Object*> Points() const;

  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  void CollectPoints(std::vector<Object*>& out) const;

  bool moving_ = false;
  int target_ = 0;
  std::vector<Object*> scratch_;  // this step's points; kept to reuse its storage
};

}  // namespace kr
