// Ray cast query and result types (PhysicsWorld::Raycast).
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace kr {

class Collider;
class RigidBody;

struct RaycastOptions {
  std::uint32_t layerMask = 0xffffffffu;  // bit n: colliders whose object is on layer n can be hit
  bool hitTriggers = false;               // triggers are skipped unless asked for
  const RigidBody* ignore = nullptr;      // a body whose colliders the ray passes through (its own car)
};

struct RaycastHit {
  Vec3 point;                      // world, metres
  Vec3 normal;                     // unit surface normal at the hit, facing the ray's origin side
  float distance = 0;              // metres from the origin along the ray
  Collider* collider = nullptr;    // what was hit; valid until its object is destroyed or deactivated
  RigidBody* rigidBody = nullptr;  // its body, null for a static collider
};

}  // namespace kr
