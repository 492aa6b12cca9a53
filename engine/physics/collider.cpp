/*
 * Links a collider component to the physics world. OnActivate() finds the world and adds the
 * collider; deactivation or destruction takes it out. Setters store their value and tell the world
 * only while the collider is placed, which `world_` and `rec_` together show, so properties can be
 * set before activation.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/rigid_body.h"

namespace kr {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_ && rec_) world_->Internal().RemoveCollider(*this);
}

const std::string& Collider::Name() const { return GetObject().Name(); }

void Collider::SetTrigger(bool trigger) {
  // Setting the same value again returns early, so running overlaps are not ended for nothing.
  if (is_trigger_ == trigger) return;
  is_trigger_ = trigger;
  if (world_ && rec_) world_->Internal().ColliderTriggerChanged(*this);
}

void Collider::SetCenter(Vec3 c) {
  center_ = c;
  ShapeChanged();
}

void Collider::SetFriction(float f) {
  friction_ = f < 0 ? 0 : f;
  if (world_ && rec_) world_->Internal().ColliderMaterialChanged(*this);
}

void Collider::SetBounciness(float b) {
  // Clamped to 0..1: 1.5 becomes 1 and -0.2 becomes 0.
  bounciness_ = b < 0 ? 0 : (b > 1 ? 1 : b);
  if (world_ && rec_) world_->Internal().ColliderMaterialChanged(*this);
}

RigidBody* Collider::AttachedRigidBody() const {
  for (const Object* o = &GetObject(); o; o = o->Parent())
    for (RigidBody* rb : o->GetComponents<RigidBody>())
      if (rb->InWorld()) return rb;
  return nullptr;
}

void Collider::ShapeChanged() {
  if (world_ && rec_) world_->Internal().ColliderShapeChanged(*this);
}

void Collider::OnActivate() {
  world_ = GetEngine().GetService<PhysicsWorld>();
  // Without the service `rec_` stays null, so later setters just store their values.
  if (!world_) {
    Log().Warning("physics: " + GetObject().Path() + ": collider without a PhysicsWorld service stays out of physics");
    return;
  }
  world_->Internal().AddCollider(*this);
}

void Collider::OnDeactivate() {
  if (world_ && rec_) world_->Internal().RemoveCollider(*this);
}

KR_REGISTER_COMPONENT(Collider) {
  t.Abstract();
  t.Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
  t.Property("center", &Collider::Center, &Collider::SetCenter);
  t.Property("friction", &Collider::Friction, &Collider::SetFriction);
  t.Property("bounciness", &Collider::Bounciness, &Collider::SetBounciness);
}

}  // namespace kr
