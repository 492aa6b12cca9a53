#include "engine/physics/raycast_vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/world_impl.h"

namespace kr {

using namespace physics_internal;

namespace {

// A wheel pressed past full compression meets a bump stop: this fraction of the closing speed at the
// contact is taken out per sub-step (no rebound), and the overlap is pushed out at up to kBumpPushOut
// m/s. Less than a full stop, because each wheel acting alone on flat mesh facets would otherwise damp
// the slight roll a car needs to follow a loop that drifts sideways.
constexpr float kBumpCatch = 0.5f;
constexpr float kBumpPushOut = 3.0f;
// Fraction of the overlap removed per sub-step.
constexpr float kBumpCorrection = 0.6f;

// Suspension rays skip triggers and the chassis' own colliders.
class RigRaycaster : public btVehicleRaycaster {
 public:
  RigRaycaster(RigRec& rig, btDynamicsWorld& world) : rig_(rig), world_(world) {}
  void BeginStep() { next_ = 0; }

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    RayCallback cb(from, to, RaycastOptions{}, rig_.attached);
    world_.rayTest(from, to, cb);
    const std::size_t wheel = std::size_t(next_++);
    Collider* ground = nullptr;
    void* hit = nullptr;
    if (cb.hasHit()) {
      result.m_hitPointInWorld = cb.m_hitPointWorld;
      result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
      result.m_distFraction = cb.m_closestHitFraction;
      if (const auto* e = static_cast<const Entry*>(cb.m_collisionObject->getUserPointer()))
        ground = ColliderOf(*e, cb.childIndex);
      hit = const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
    if (wheel < rig_.groundHits.size()) rig_.groundHits[wheel] = ground;
    return hit;
  }

 private:
  RigRec& rig_;
  btDynamicsWorld& world_;
  int next_ = 0;
};

class RigAction : public btActionInterface {
 public:
  explicit RigAction(RigRec& rig) : rig_(rig) {}
  void updateAction(btCollisionWorld* world, btScalar dt) override { rig_.SubStep(world, dt); }
  void debugDraw(btIDebugDraw*) override {}

 private:
  RigRec& rig_;
};

}  // namespace

void RigRec::Attach(BodyRec& body) {
  if (attached || !world) return;
  attached = &body;
  body.rigs.push_back(this);
  // A car rolling round a loop spins about an axis that is not one of its own; the gyroscopic term
  // would precess that spin into a yaw the tyres cannot see (they hold velocity, not heading).
  body.bt->setFlags(body.bt->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  raycaster = std::make_unique<RigRaycaster>(*this, world->world);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle = std::make_unique<btRaycastVehicle>(tuning, body.bt.get(), raycaster.get());
  vehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward, as the objects are
  for (int i = 0; i < int(setups.size()); ++i) AddBulletWheel(i);
  action = std::make_unique<RigAction>(*this);
  world->world.addAction(action.get());
}

void RigRec::Detach() {
  if (!attached) return;
  if (world) world->world.removeAction(action.get());
  auto& r = attached->rigs;
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  attached = nullptr;
  action.reset();
  vehicle.reset();
  raycaster.reset();
  for (auto& s : states) s = RaycastVehicle::WheelState{};
}

void RigRec::AddBulletWheel(int i) {
  const auto& s = setups[std::size_t(i)];
  btRaycastVehicle::btVehicleTuning tuning;
  // The axle points left so that the wheel's heading, normal x axle, is +z.
  vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), s.suspensionDistance, s.radius, tuning,
                    s.front);
  ApplySetup(i);
}

void RigRec::ApplySetup(int i) {
  if (!vehicle || !attached) return;
  const auto& s = setups[std::size_t(i)];
  btWheelInfo& w = vehicle->getWheelInfo(i);
  const BodyRec& b = *attached;
  w.m_chassisConnectionPointCS = ToBt(Scale(s.connection, b.scale) - b.comOffset);
  w.m_suspensionRestLength1 = s.suspensionDistance;
  w.m_maxSuspensionTravelCm = s.suspensionDistance * 100.0f;
  w.m_wheelsRadius = s.radius;
  w.m_rollInfluence = s.rollInfluence;
  w.m_bIsFrontWheel = s.front;
  // The bump stop and the chassis limit the load; Bullet's own cap would drop the car in a loop.
  w.m_maxSuspensionForce = 1e9f;
}

void RigRec::SubStep(btCollisionWorld*, btScalar dt) {
  if (!attached || !vehicle) return;
  btRigidBody& bt = *attached->bt;
  if (bt.isStaticOrKinematicObject() || bt.getInvMass() <= 0) {
    for (auto& s : states) s.grounded = false;
    return;
  }
  const float mass = 1.0f / bt.getInvMass();
  for (int i = 0; i < vehicle->getNumWheels(); ++i) {
    const std::size_t k = std::size_t(i);
    const auto& s = setups[k];
    btWheelInfo& w = vehicle->getWheelInfo(i);
    ApplySetup(i);
    // Bullet scales the spring and damper by the chassis mass; ours are per wheel in N/m and N·s/m.
    w.m_suspensionStiffness = s.spring / mass;
    w.m_wheelsDampingCompression = s.damper / mass;
    w.m_wheelsDampingRelaxation = s.damper / mass;
    w.m_frictionSlip = s.grip * gripScale[k];
    vehicle->applyEngineForce(engine[k], i);
    // Bullet reads the brake as the largest impulse per sub-step.
    vehicle->setBrake(brake[k] * dt, i);
    vehicle->setSteeringValue(steer[k], i);
  }
  static_cast<RigRaycaster*>(raycaster.get())->BeginStep();
  vehicle->updateVehicle(dt);
  for (int i = 0; i < vehicle->getNumWheels(); ++i) {
    const std::size_t k = std::size_t(i);
    const btWheelInfo& w = vehicle->getWheelInfo(i);
    auto& st = states[k];
    const auto& ri = w.m_raycastInfo;
    float bump = 0;
    if (ri.m_isInContact) {
      // Where the wheel centre would sit if nothing held it: past full compression is the bump stop.
      const float free = (ri.m_contactPointWS - ri.m_hardPointWS).dot(ri.m_wheelDirectionWS) - w.m_wheelsRadius;
      const float minLength = w.getSuspensionRestLength() - w.m_maxSuspensionTravelCm * 0.01f;
      if (free < minLength) {
        const btVector3& n = ri.m_contactNormalWS;
        const btVector3 rel = ri.m_contactPointWS - bt.getCenterOfMassPosition();
        const float closing = bt.getVelocityInLocalPoint(rel).dot(n);
        const float target = std::min(kBumpPushOut, (minLength - free) * kBumpCorrection / dt);
        const float impulse = (target - kBumpCatch * closing) / bt.computeImpulseDenominator(ri.m_contactPointWS, n);
        if (impulse > 0) {
          bt.applyImpulse(n * impulse, rel);
          bump = impulse / dt;
        }
      }
    }
    st.grounded = ri.m_isInContact;
    st.contactPoint = FromBt(ri.m_contactPointWS);
    st.contactNormal = FromBt(ri.m_contactNormalWS);
    st.ground = ri.m_isInContact && k < groundHits.size() ? groundHits[k] : nullptr;
    st.suspensionLength = ri.m_suspensionLength;
    st.load = w.m_wheelsSuspensionForce + bump;
    st.rotation = w.m_rotation;
    st.spinRate = dt > 0 ? w.m_deltaRotation / dt : 0;
    st.skid = w.m_skidInfo;
  }
}

// ---------------------------------------------------------------- RaycastVehicle

RaycastVehicle::RaycastVehicle(PhysicsWorld& world, RigidBody& chassis) : rec_(std::make_unique<RigRec>()) {
  rec_->world = &world.Internal();
  rec_->chassis = Ref<RigidBody>(&chassis);
  rec_->world->AddRig(*rec_);
}

RaycastVehicle::~RaycastVehicle() {
  if (rec_->world) rec_->world->RemoveRig(*rec_);
}

int RaycastVehicle::AddWheel(const WheelSetup& setup) {
  RigRec& r = *rec_;
  r.setups.push_back(setup);
  r.states.emplace_back();
  r.engine.push_back(0);
  r.brake.push_back(0);
  r.steer.push_back(0);
  r.gripScale.push_back(1);
  r.groundHits.push_back(nullptr);
  const int i = int(r.setups.size()) - 1;
  if (r.vehicle) r.AddBulletWheel(i);
  return i;
}

int RaycastVehicle::WheelCount() const { return int(rec_->setups.size()); }
const RaycastVehicle::WheelSetup& RaycastVehicle::Setup(int wheel) const { return rec_->setups.at(std::size_t(wheel)); }

void RaycastVehicle::SetSetup(int wheel, const WheelSetup& setup) {
  rec_->setups.at(std::size_t(wheel)) = setup;
  rec_->ApplySetup(wheel);
}

void RaycastVehicle::SetEngineForce(int wheel, float newtons) { rec_->engine.at(std::size_t(wheel)) = newtons; }
void RaycastVehicle::SetBrakeForce(int wheel, float newtons) { rec_->brake.at(std::size_t(wheel)) = std::max(0.0f, newtons); }
void RaycastVehicle::SetSteering(int wheel, float radians) { rec_->steer.at(std::size_t(wheel)) = radians; }
void RaycastVehicle::SetGripScale(int wheel, float scale) { rec_->gripScale.at(std::size_t(wheel)) = std::max(0.0f, scale); }
const RaycastVehicle::WheelState& RaycastVehicle::Wheel(int wheel) const { return rec_->states.at(std::size_t(wheel)); }

bool RaycastVehicle::Active() const {
  const RigRec& r = *rec_;
  return r.attached && r.vehicle && !r.attached->bt->isStaticOrKinematicObject();
}

}  // namespace kr
