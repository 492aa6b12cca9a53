// Collider: the base of every collision shape component (box, sphere, capsule, cylinder, mesh).
//
// Where a collider goes is decided by the rigid bodies around it:
//  - with an active RigidBody on its object or on the nearest ancestor that has one, it is part of
//    that body (several colliders make a compound body; their offsets are read when they join);
//  - otherwise it is static and follows its object's transform whenever that changes.
// A trigger (isTrigger) takes part in overlap events only: bodies pass through it. Triggers get
// their own collision object even on a body, and follow the body.
//
// Events. Trigger enter and exit and collisions are told after each physics step to the active
// components of the collider's object and, when it belongs to a body on another object, of the
// body's object too. Disabled components and inactive objects are not told. Overlaps and contacts
// are tracked per pair of collision objects (a compound body counts once), so a body entering a
// trigger is one enter, whatever the number of its colliders.
//
// A collider's name is its object's name; zone rules match substrings of it. Its layer is its
// object's layer (or its body object's layer for a compound part), read when it is placed.
// Size, radius and the other shape fields are in the object's local units and scale with it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kr {

class PhysicsWorld;
class RigidBody;
struct TriangleMesh;

namespace physics_internal {
struct ColliderRec;
}

class Collider : public Component {
 public:
  // The geometry a subclass describes, in its object's local frame before scaling.
  struct Shape {
    enum class Kind { None, Box, Sphere, Capsule, Cylinder, Mesh };
    Kind kind = Kind::None;
    Vec3 size;           // Box: full extents
    float radius = 0;    // Sphere, Capsule, Cylinder
    float height = 0;    // Capsule (end to end, caps included), Cylinder
    int axis = 1;        // Capsule, Cylinder: 0 x, 1 y, 2 z
    std::shared_ptr<const TriangleMesh> mesh;  // Mesh
  };

  Collider();
  ~Collider() override;

  const std::string& Name() const;
  bool IsTrigger() const { return is_trigger_; }
  // Switching at run time ends the overlaps of a trigger (exit events) and starts fresh next step.
  void SetTrigger(bool trigger);
  Vec3 Center() const { return center_; }  // local offset of the shape from the object origin
  void SetCenter(Vec3 c);
  // Surface friction (0..) and bounciness (0..1). Bullet combines two frictions by multiplying them.
  // A compound body uses the values of its first collider.
  float Friction() const { return friction_; }
  void SetFriction(float f);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  // The body this collider is part of (or follows, for a trigger); null when static.
  RigidBody* AttachedRigidBody() const;
  // True while the collider is placed in a physics world.
  bool InWorld() const { return rec_ != nullptr; }

  virtual Shape GetShape() const = 0;

  void OnActivate() override;
  void OnDeactivate() override;

 protected:
  // Subclasses call this after a shape field changed, so a placed collider is rebuilt.
  void ShapeChanged();

 private:
  friend struct physics_internal::ColliderRec;
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics_internal::ColliderRec* rec_ = nullptr;  // owned by the world while placed
  bool is_trigger_ = false;
  Vec3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0;
};

}  // namespace kr
