/*
 * Keeps a body's settings in plain members and passes them to a Bullet body that exists only while
 * the world holds a placed record for it. OnActivate looks up the PhysicsWorld and registers
 * there. Until the record is placed, velocities are written to and read from the members, whereas
 * forces and torques have the world place it at once. With a world present, setters hand over the
 * whole component, through BodySettings for tuning or BodyRebuild for the kinematic state and
 * centre of mass. velocity_pending_ marks a stored velocity that a later switch from kinematic to
 * dynamic starts with.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/internal/world_impl.h"

namespace kr {

using namespace physics_internal;

namespace {

// A pending record counts as no body, so callers fall back to the stored members until the world
// has placed it.
btRigidBody* Live(physics_internal::BodyRec* rec) { return rec && !rec->pending ? rec->bt.get() : nullptr; }

// A body added this frame is placed at the next step; a push given right away (a prop that gets a
// body when it is hit, then is shoved) places it now so the push is not lost.
btRigidBody* Placed(PhysicsWorld* world, physics_internal::BodyRec*& rec) {
  if (world && rec && rec->pending) world->Internal().Flush();
  // rec is a reference to the caller's member, so this reads the record as it stands after the
  // flush.
  return Live(rec);
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  // Covers destruction while still registered: the world's record must go before the component it
  // was made for.
  if (world_ && rec_) world_->Internal().RemoveBody(*this);
}

void RigidBody::OnActivate() {
  world_ = GetEngine().GetService<PhysicsWorld>();
  // With no world the setters still store their values, but forces, torques and sleep calls do
  // nothing.
  if (!world_) {
    Log().Warning("physics: " + GetObject().Path() + ": RigidBody without a PhysicsWorld service stays out of physics");
    return;
  }
  world_->Internal().AddBody(*this);
}

void RigidBody::OnDeactivate() {
  if (world_ && rec_) world_->Internal().RemoveBody(*this);
}

void RigidBody::SetMass(float kg) {
  // Written as a negated test so that NaN is refused along with 0 and negatives; the old mass
  // stays in force.
  if (!(kg > 0)) {
    Log().Error("physics: " + GetObject().Path() + ": RigidBody.mass: must be above 0, got " + std::to_string(kg) +
                "; keeping " + std::to_string(mass_));
    return;
  }
  mass_ = kg;
  if (world_) world_->Internal().BodySettings(*this);
}

void RigidBody::SetDrag(float d) {
  drag_ = d < 0 ? 0 : d;
  if (world_) world_->Internal().BodySettings(*this);
}

void RigidBody::SetAngularDrag(float d) {
  angular_drag_ = d < 0 ? 0 : d;
  if (world_) world_->Internal().BodySettings(*this);
}

void RigidBody::SetUseGravity(bool on) {
  use_gravity_ = on;
  if (btRigidBody* bt = Live(rec_)) {
    world_->Internal().BodySettings(*this);
    // A sleeping body is not simulated, so without waking it a prop at rest would ignore the
    // change.
    bt->activate(true);
  }
}

void RigidBody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  btRigidBody* bt = Live(rec_);
  // Without a placed body only the flag changes, and a velocity stored earlier stays pending.
  if (!bt) return;
  if (on) {
    // Otherwise a velocity stored before the switch would be reported by Velocity() and replayed
    // when the body turns dynamic again.
    velocity_pending_ = false;
    world_->Internal().BodyRebuild(*this);
    bt->setLinearVelocity(btVector3(0, 0, 0));
    bt->setAngularVelocity(btVector3(0, 0, 0));
    // The next step's kinematic motion is measured from here, so freezing does not fling the body.
    bt->setInterpolationWorldTransform(bt->getWorldTransform());
    return;
  }
  // bt was fetched before this call and is used after it, here and in the branch above, so
  // BodyRebuild has to keep the same btRigidBody.
  world_->Internal().BodyRebuild(*this);
  // One flag covers both vectors. After SetVelocity with z = 20 on a kinematic body, the switch
  // starts it at 20 m/s; with nothing pending, both velocities start at zero.
  bt->setLinearVelocity(velocity_pending_ ? ToBt(velocity_) : btVector3(0, 0, 0));
  bt->setAngularVelocity(velocity_pending_ ? ToBt(angular_velocity_) : btVector3(0, 0, 0));
  velocity_pending_ = false;
  bt->activate(true);
}

void RigidBody::SetCenterOfMass(Vec3 local) {
  center_of_mass_ = local;
  if (world_) world_->Internal().BodyRebuild(*this);
}

void RigidBody::SetContinuous(bool on) {
  continuous_ = on;
  if (world_) world_->Internal().BodySettings(*this);
}

void RigidBody::SetFreezePosition(int axis, bool on) {
  if (axis < 0 || axis > 2) return;
  // Position uses bits 0 to 2 and rotation bits 3 to 5. Freezing position y sets 1 << 1 = 2,
  // freezing rotation y sets 8 << 1 = 16, and both together give 18. The range check keeps a bad
  // axis from reaching the other group's bits.
  freeze_ = on ? (freeze_ | (1u << axis)) : (freeze_ & ~(1u << axis));
  if (world_) world_->Internal().BodySettings(*this);
}

void RigidBody::SetFreezeRotation(int axis, bool on) {
  if (axis < 0 || axis > 2) return;
  freeze_ = on ? (freeze_ | (8u << axis)) : (freeze_ & ~(8u << axis));
  if (world_) world_->Internal().BodySettings(*this);
}

Vec3 RigidBody::Velocity() const {
  btRigidBody* bt = Live(rec_);
  // A kinematic body reports the velocity waiting for its switch to dynamic, if one was set,
  // rather than Bullet's.
  if (!bt || (kinematic_ && velocity_pending_)) return velocity_;
  return FromBt(bt->getLinearVelocity());
}

void RigidBody::SetVelocity(Vec3 v) {
  btRigidBody* bt = Live(rec_);
  // A kinematic body takes its motion from its object, so the value is held for
  // SetKinematic(false) instead of being given to Bullet.
  if (!bt || kinematic_) {
    velocity_ = v;
    velocity_pending_ = true;
    return;
  }
  bt->setLinearVelocity(ToBt(v));
  bt->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
  btRigidBody* bt = Live(rec_);
  if (!bt || (kinematic_ && velocity_pending_)) return angular_velocity_;
  return FromBt(bt->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(Vec3 w) {
  btRigidBody* bt = Live(rec_);
  if (!bt || kinematic_) {
    angular_velocity_ = w;
    velocity_pending_ = true;
    return;
  }
  bt->setAngularVelocity(ToBt(w));
  bt->activate(true);
}

Vec3 RigidBody::PointVelocity(Vec3 p) const {
  btRigidBody* bt = Live(rec_);
  // Without a placed body the result is the stored linear velocity alone; the spin adds nothing.
  if (!bt) return velocity_;
  // Bullet wants the offset from the centre of mass and adds spin x offset: at 2 rad/s about y, a
  // point 1.5 m out along x gains 3 m/s.
  return FromBt(bt->getVelocityInLocalPoint(ToBt(p) - bt->getCenterOfMassPosition()));
}

Vec3 RigidBody::WorldCenterOfMass() const {
  if (btRigidBody* bt = Live(rec_)) return FromBt(bt->getCenterOfMassPosition());
  return GetObject().TransformPoint(center_of_mass_);
}

Vec3 RigidBody::Position() const { return GetObject().Position(); }
Quat RigidBody::Rotation() const { return GetObject().Rotation(); }

void RigidBody::AddForce(Vec3 f, ForceMode mode) {
  btRigidBody* bt = Placed(world_, rec_);
  if (!bt || kinematic_) return;
  btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force: bt->applyCentralForce(v); break;
    // Bullet divides by mass again, so scaling first cancels it: 2 m/s² on a 1200 kg body is
    // applied as 2400 N.
    case ForceMode::Acceleration: bt->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: bt->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: bt->applyCentralImpulse(v * mass_); break;
  }
  bt->activate(true);
}

void RigidBody::AddForceAtPosition(Vec3 f, Vec3 point, ForceMode mode) {
  btRigidBody* bt = Placed(world_, rec_);
  if (!bt || kinematic_) return;
  btVector3 v = ToBt(f);
  // The lever arm is measured from the centre of mass, not the object's origin; a push through
  // that centre causes no spin.
  btVector3 rel = ToBt(point) - bt->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: bt->applyForce(v, rel); break;
    case ForceMode::Acceleration: bt->applyForce(v * mass_, rel); break;
    case ForceMode::Impulse: bt->applyImpulse(v, rel); break;
    case ForceMode::VelocityChange: bt->applyImpulse(v * mass_, rel); break;
  }
  bt->activate(true);
}

void RigidBody::AddTorque(Vec3 t, ForceMode mode) {
  btRigidBody* bt = Placed(world_, rec_);
  if (!bt || kinematic_) return;
  btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force: bt->applyTorque(v); break;
    // Inverting the world inverse inertia gives the inertia, which turns an angular acceleration
    // into a torque. It plays the part mass_ plays in AddForce, but depends on the axis and the
    // current orientation.
    case ForceMode::Acceleration: bt->applyTorque(bt->getInvInertiaTensorWorld().inverse() * v); break;
    case ForceMode::Impulse: bt->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange: bt->applyTorqueImpulse(bt->getInvInertiaTensorWorld().inverse() * v); break;
  }
  bt->activate(true);
}

void RigidBody::MovePosition(Vec3 p) { GetObject().SetPosition(p); }
void RigidBody::MoveRotation(Quat q) { GetObject().SetRotation(q); }

bool RigidBody::IsSleeping() const {
  btRigidBody* bt = Live(rec_);
  // Kinematic and unplaced bodies report false, so false does not prove that the body is moving.
  return bt && !kinematic_ && !bt->isActive();
}

void RigidBody::WakeUp() {
  if (btRigidBody* bt = Live(rec_)) bt->activate(true);
}

void RigidBody::Sleep() {
  btRigidBody* bt = Live(rec_);
  if (!bt || kinematic_) return;
  // Stops the body before it is put to sleep, so it rests here instead of pausing in mid-motion.
  bt->setLinearVelocity(btVector3(0, 0, 0));
  bt->setAngularVelocity(btVector3(0, 0, 0));
  bt->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::Freeze() {
  SetKinematic(true);
  // SetKinematic returns early when the body is already kinematic or not placed, so a stored
  // velocity could survive it and launch the body on a later switch back.
  velocity_ = {};
  angular_velocity_ = {};
  velocity_pending_ = false;
}

// Scene values pass through the same setters as code, so the mass check and the clamping of
// negative drag apply to them too.
KR_REGISTER_COMPONENT(RigidBody) {
  t.Property("mass", &RigidBody::Mass, &RigidBody::SetMass);
  t.Property("drag", &RigidBody::Drag, &RigidBody::SetDrag);
  t.Property("angularDrag", &RigidBody::AngularDrag, &RigidBody::SetAngularDrag);
  t.Property("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity);
  t.Property("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic);
  t.Property("centerOfMass", &RigidBody::CenterOfMass, &RigidBody::SetCenterOfMass);
  t.Property("continuous", &RigidBody::Continuous, &RigidBody::SetContinuous);
  t.Property("velocity", &RigidBody::Velocity, &RigidBody::SetVelocity);
  t.Property("angularVelocity", &RigidBody::AngularVelocity, &RigidBody::SetAngularVelocity);
  t.Property("freezePositionX", &RigidBody::FreezePositionX, &RigidBody::SetFreezePositionX);
  t.Property("freezePositionY", &RigidBody::FreezePositionY, &RigidBody::SetFreezePositionY);
  t.Property("freezePositionZ", &RigidBody::FreezePositionZ, &RigidBody::SetFreezePositionZ);
  t.Property("freezeRotationX", &RigidBody::FreezeRotationX, &RigidBody::SetFreezeRotationX);
  t.Property("freezeRotationY", &RigidBody::FreezeRotationY, &RigidBody::SetFreezeRotationY);
  t.Property("freezeRotationZ", &RigidBody::FreezeRotationZ, &RigidBody::SetFreezeRotationZ);
  KR_OP(WakeUp);
  KR_OP(Sleep);
  KR_OP(Freeze);
}

}  // namespace kr
