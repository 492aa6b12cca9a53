// Collision: what a component is told when its object's body starts touching another one
// (Component::OnCollision). Built by the physics world after a step; every pointer in it is valid for
// the duration of the call only.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace kr {

class Object;
class Collider;
class RigidBody;

struct ContactPoint {
  Vec3 point;           // world position, metres (midway between the two surfaces)
  Vec3 normal;          // unit, pointing from the other collider towards this side
  float separation = 0; // metres; negative while the surfaces interpenetrate
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  // The other side: the object of its rigid body, or of its collider when it has no body.
  Object* other = nullptr;
  Collider* collider = nullptr;    // the other side's collider at the first contact point
  RigidBody* rigidBody = nullptr;  // the other side's body; null for a static collider
  std::vector<ContactPoint> contacts;  // never empty; contacts[0] is the first contact point
  // This side's velocity minus the other side's at the first contact point, taken before the step
  // that brought them together (m/s), so it is the approach velocity rather than what the solver left.
  Vec3 relativeVelocity;
};

}  // namespace kr
