/*
 * Drives a car on a raycast wheel rig: pedals and steering become wheel forces, and the body's
 * spin is then corrected directly. OnActivate resolves four wheels and builds the rig; without a
 * rig OnPhysicsStep returns at once. A step goes from input through pedals, powertrain and
 * steering to the wheel forces, then applies air forces and spin corrections, and ends with the
 * read-outs and wheel models. wheels_ and the rig share one index order (front left, front right,
 * rear left, rear right), which the methods rely on.
 */
#include "engine/vehicle/vehicle_physics_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/vehicle/drive_settings.h"
#include "engine/vehicle/vehicle_control_buttons.h"

namespace kr {

namespace {

constexpr float kMoving = 0.5f;        // m/s: slower than this counts as standing
constexpr float kReverseDelay = 0.3f;  // seconds of brake at a standstill before reversing

// Never passes the target: from 0.95 towards 1 with a step of 0.1 gives 1, not 1.05.
float Approach(float from, float to, float maxStep) {
  if (from < to) return std::min(to, from + maxStep);
  return std::max(to, from - maxStep);
}

}  // namespace

KR_REGISTER_ENUM(WheelDrive, {{"Rear", 0}, {"Front", 1}, {"All", 2}});

VehiclePhysicsController::VehiclePhysicsController() = default;
// rig_ owns a RaycastVehicle, and deleting it needs the complete type, which is included here.
VehiclePhysicsController::~VehiclePhysicsController() = default;

void VehiclePhysicsController::SetTouchControls(VehicleControlButtons* controls) {
  touch_controls_ = Ref<VehicleControlButtons>(controls);
}

RigidBody* VehiclePhysicsController::Body() const { return GetObject().GetComponent<RigidBody>(); }

int VehiclePhysicsController::GroundedWheels() const {
  if (!rig_) return 0;
  int n = 0;
  for (int i = 0; i < rig_->WheelCount(); ++i) n += rig_->Wheel(i).grounded ? 1 : 0;
  return n;
}

// Fills wheels_ with four slots, or logs why not and returns false with it empty. Wheel references
// win over the search: once one is set, all four must be. Entries are added only after every check
// has passed, so a slot's collider is set when OnActivate reads it.
bool VehiclePhysicsController::FindWheels() {
  wheels_.clear();
  Object& car = GetObject();
  std::vector<WheelCollider*> found;
  WheelCollider* given[4] = {frontLeftWheel.Get(), frontRightWheel.Get(), rearLeftWheel.Get(), rearRightWheel.Get()};
  Object* models[4] = {frontLeftWheelModel.Get(), frontRightWheelModel.Get(), rearLeftWheelModel.Get(),
                       rearRightWheelModel.Get()};
  const bool anyGiven = given[0] || given[1] || given[2] || given[3];
  if (anyGiven) {
    for (int i = 0; i < 4; ++i)
      if (!given[i]) {
        static const char* names[4] = {"frontLeftWheel", "frontRightWheel", "rearLeftWheel", "rearRightWheel"};
        Log().Error("vehicle: " + car.Path() + ": VehiclePhysicsController." + names[i] + ": not set; the car has no wheels");
        return false;
      }
    found.assign(given, given + 4);
  } else {
    std::vector<WheelCollider*> all = car.GetComponentsInChildren<WheelCollider>(true);
    if (all.size() != 4) {
      Log().Error("vehicle: " + car.Path() + ": VehiclePhysicsController.frontLeftWheel: not set, and " +
                  std::to_string(all.size()) + " wheel colliders below the car instead of four; the car has no wheels");
      return false;
    }
    // Front left, front right, rear left, rear right by their place on the car.
    found.assign(4, nullptr);
    for (WheelCollider* w : all) {
      Vec3 p = car.InverseTransformPoint(w->WorldPosition());
      // A wheel at x = 0.8, z = -1.3 gets 2 + 1 = 3, rear right. Zero counts as front and as
      // right.
      int slot = (p.z >= 0 ? 0 : 2) + (p.x < 0 ? 0 : 1);
      // With exactly four wheels, two in one corner would leave another corner null, so this check
      // also proves that every slot gets filled.
      if (found[std::size_t(slot)]) {
        Log().Error("vehicle: " + car.Path() + ": VehiclePhysicsController.frontLeftWheel: not set, and the wheel colliders "
                    "below the car do not sit at four corners; the car has no wheels");
        return false;
      }
      found[std::size_t(slot)] = w;
    }
  }
  const Quat inv = car.Rotation().Inverse();
  for (int i = 0; i < 4; ++i) {
    WheelSlot s;
    s.collider = Ref<WheelCollider>(found[std::size_t(i)]);
    s.model = Ref<Object>(models[i]);
    s.front = i < 2;
    s.left = i % 2 == 0;
    s.connection = car.InverseTransformPoint(found[std::size_t(i)]->WorldPosition());
    if (models[i]) {
      if (models[i] == &found[std::size_t(i)]->GetObject()) {
        Log().Warning("vehicle: " + car.Path() + ": a wheel model is its wheel collider's own object; it is not moved");
        // UpdateModels skips a null model; moving this one would carry the collider along with it.
        s.model = nullptr;
      } else {
        // The model's rotation relative to the car. UpdateModels applies it beneath spin and
        // steering, so a model placed at an angle keeps that angle.
        s.modelRest = inv * models[i]->Rotation();
      }
    }
    wheels_.push_back(s);
  }
  return true;
}

// Wheel references and suspension values are read on activation only, so a change to them needs
// this call. A successful rebuild also resets gear, steering and the reverse state. An inactive
// car is skipped, as activation resolves its wheels anyway.
void VehiclePhysicsController::RebuildWheels() {
  if (!IsActiveAndEnabled()) return;
  OnDeactivate();
  OnActivate();
}

void VehiclePhysicsController::OnActivate() {
  PhysicsWorld* world = GetEngine().GetService<PhysicsWorld>();
  RigidBody* body = Body();
  if (!world || !body) {
    if (!warned_)
      Log().Warning("vehicle: " + GetObject().Path() + ": VehiclePhysicsController needs a RigidBody on its object and a "
                    "PhysicsWorld service; it does nothing");
    warned_ = true;
    return;
  }
  if (!FindWheels()) return;
  body->SetContinuous(true);
  rig_ = std::make_unique<RaycastVehicle>(*world, *body);
  // Added in wheels_ order, so index i means the same wheel in both lists. The floors keep zero or
  // negative tuning values out of the rig.
  for (const WheelSlot& s : wheels_) {
    const WheelCollider& w = *s.collider;
    RaycastVehicle::WheelSetup setup;
    setup.connection = s.connection;
    setup.radius = std::max(0.05f, w.radius);
    setup.suspensionDistance = std::max(0.01f, w.suspensionDistance);
    setup.spring = std::max(1.0f, w.suspensionSpring);
    setup.damper = std::max(0.0f, w.suspensionDamper);
    setup.grip = std::max(0.0f, w.grip);
    setup.front = s.front;
    rig_->AddWheel(setup);
  }
  powertrain_ = Powertrain{};
  steer_state_ = 0;
  stopped_time_ = 0;
  reversing_ = false;
}

void VehiclePhysicsController::OnDeactivate() {
  // OnPhysicsStep tests rig_ first, so dropping it stops the car's step until the next successful
  // activation.
  rig_.reset();
  wheels_.clear();
}

// Merges the bound source with the touch controls: the stronger pedal wins and steering adds up. 1
// from the keyboard and 0.5 from the wheel give 1.5, which OnPhysicsStep clamps to 1. The result
// overwrites the public input fields, so a script that sets those itself must turn readInput off.
void VehiclePhysicsController::ReadInput() {
  DriveInput in;
  if (DriveSettings* s = GetEngine().GetService<DriveSettings>())
    if (DriveInputSource* src = s->Source()) src->Read(in);
  if (VehicleControlButtons* t = touch_controls_.Get(); t && t->IsActiveAndEnabled()) {
    const DriveInput touch = t->Sample(float(GetEngine().GetTime().deltaTime));
    in.throttle = std::max(in.throttle, touch.throttle);
    in.brake = std::max(in.brake, touch.brake);
    in.steer = in.steer + touch.steer;
    in.handbrake = in.handbrake || touch.handbrake;
  }
  throttle = in.throttle;
  brake = in.brake;
  steer = in.steer;
  handbrake = in.handbrake;
}

void VehiclePhysicsController::OnPhysicsStep() {
  if (!rig_) return;
  RigidBody* body = Body();
  if (!body) return;
  if (readInput) ReadInput();
  const float dt = float(GetEngine().GetTime().deltaTime);
  Object& car = GetObject();
  const Vec3 forward = car.Forward();
  const Vec3 velocity = body->Velocity();
  // Signed speed along the nose, negative when rolling backwards; sideways motion does not count.
  const float speed = Dot(velocity, forward);

  float thr = canControl ? std::clamp(throttle, 0.0f, 1.0f) : 0.0f;
  float brk = canControl ? std::clamp(brake, 0.0f, 1.0f) : 0.0f;
  float st = canControl ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
  // Without control the pedals read 0 and the handbrake is on, so the car comes to rest instead of
  // rolling freely.
  const bool hand = canControl ? handbrake : true;

  float drive = 0, braking = 0;
  ResolvePedals(thr, brk, speed, dt, drive, braking);

  PowertrainTuning& t = tuning_;
  // Copied on each step, so a field changed while driving takes effect in the next one. As a
  // member, tuning_ can reuse its torque curve storage.
  t.topSpeed = topSpeed;
  t.minRpm = minRpm;
  t.maxRpm = maxRpm;
  t.engineTorque = engineTorque;
  t.gearCount = gearCount;
  t.firstGearRatio = firstGearRatio;
  t.topGearRatio = topGearRatio;
  t.reverseSpeed = reverseSpeed;
  t.torqueCurve = torqueCurve;
  const float radius = wheels_.empty() ? 0.35f : std::max(0.05f, wheels_.front().collider ? wheels_.front().collider->radius : 0.35f);
  const float force = powertrain_.Step(speed, drive, dt, radius, t);

  int driven = 0;
  // For rear drive the inner comparison is false, so it matches the wheels that are not front. The
  // count is 4 for All and 2 otherwise, and must follow the same test as SetWheelForces or the
  // shares would not add up to the full force.
  for (const WheelSlot& s : wheels_)
    driven += (wheelDrive == WheelDrive::All || (wheelDrive == WheelDrive::Front) == s.front) ? 1 : 0;
  const float steerAngle = [&] {
    // Limits how fast the steering moves, on its -1..1 scale, before it becomes an angle.
    steer_state_ = Approach(steer_state_, st, std::max(0.1f, steerSpeed) * dt);
    // At half of steerFadeSpeed the lock is the mean of the two angles; from steerFadeSpeed on it
    // stays at highSpeedSteerAngle.
    const float fade = std::clamp(std::fabs(speed) * 3.6f / std::max(1.0f, steerFadeSpeed), 0.0f, 1.0f);
    return steer_state_ * Lerp(maxSteerAngle, highSpeedSteerAngle, fade) * kDeg2Rad;
  }();
  steer_angle_ = steerAngle;
  SetWheelForces(force / float(std::max(driven, 1)), braking, steerAngle, hand, radius);

  // Air: drag against the motion, downforce with the square of the forward speed.
  const float v2 = velocity.LengthSq();
  // Velocity times its own length grows with the square of the speed: airDrag 0.4 at 20 m/s gives
  // 160.
  if (v2 > 1e-4f) body->AddForce(velocity * (-airDrag * std::sqrt(v2)));
  body->AddForce(car.Up() * (-downforce * speed * speed));

  const int grounded = GroundedWheels();
  // Goes before FollowSurface, which reads the spin back and keeps its part about the road normal,
  // so the yaw set here survives.
  HoldYaw(*body, speed, steerAngle, grounded, dt);
  // False once an axle leaves the ground, so the first step after landing does not measure a turn
  // against a frame from before the jump.
  chord_valid_ = FollowSurface(*body, dt);
  // Above 2 m/s only, so that the velocity has a usable direction to point the nose at.
  if (airStabilization > 0 && grounded == 0 && v2 > 4) StabiliseInAir(*body, velocity, dt);

  currentSpeed = speed * 3.6f;
  currentRpm = powertrain_.Rpm();
  currentGear = powertrain_.Gear();
  UpdateModels();
}

// Writes drive (negative for reverse) and braking, at most one of them non-zero. Both must come in
// as 0, because an idle pedal leaves them untouched. Pedal values up to 0.05 count as released.
void VehiclePhysicsController::ResolvePedals(float thr, float brk, float speed, float dt, float& drive, float& braking) {
  // Throttle against backward motion and brake against forward motion both brake; a brake held at a
  // standstill turns into reverse, which lasts until the brake is let go.
  if (brk > 0.05f && std::fabs(speed) < kMoving && thr <= 0.05f) stopped_time_ += dt;
  else if (brk <= 0.05f) stopped_time_ = 0;
  if (brk <= 0.05f || thr > 0.05f) reversing_ = false;
  // Takes about 15 steps of 0.02 s. Once the car backs up faster than kMoving the timer neither
  // grows nor resets, so it stays over the delay and reverse holds while the brake is down.
  if (stopped_time_ >= kReverseDelay) reversing_ = true;
  if (reversing_) {
    // A negative throttle is what puts Powertrain::Step into reverse; a brake of 0.6 becomes -0.6.
    drive = -brk;
  } else {
    if (thr > 0.05f) {
      if (speed < -kMoving) braking = thr;
      else drive = thr;
    }
    if (brk > 0.05f) braking = std::max(braking, brk);
  }
  // Braking wins when both pedals are down, so the engine does not push against the brakes.
  if (braking > 0 && drive > 0) drive = 0;
}

void VehiclePhysicsController::SetWheelForces(float forcePerDriven, float braking, float steerAngle, bool hand,
                                              float radius) {
  // Torque shared by four wheels, then turned into force at the rim: 4000 N m at full pedal and a
  // radius of 0.5 m give 2000 N each. The caller keeps radius at 0.05 or more.
  const float brakePerWheel = braking * std::max(0.0f, brakeTorque) / 4.0f / radius;
  for (int i = 0; i < int(wheels_.size()); ++i) {
    const WheelSlot& s = wheels_[std::size_t(i)];
    const bool isDriven = wheelDrive == WheelDrive::All || (wheelDrive == WheelDrive::Front) == s.front;
    rig_->SetEngineForce(i, isDriven ? forcePerDriven : 0.0f);
    float b = brakePerWheel;
    // The handbrake puts the whole torque on the two rear wheels, 4000 N each in the same example.
    // It is a maximum, not a sum, so the foot brake adds nothing on top.
    if (hand && !s.front) b = std::max(b, std::max(0.0f, brakeTorque) / 2.0f / radius);
    if (!canControl) b = std::max(b, std::max(0.0f, brakeTorque) / 4.0f / radius);
    rig_->SetBrakeForce(i, b);
    // Rear grip drops only for a handbrake the driver pulls; a car without control brakes with
    // full grip.
    rig_->SetGripScale(i, hand && !s.front && canControl ? handbrakeGrip : 1.0f);
    rig_->SetSteering(i, s.front ? steerAngle : 0.0f);
  }
}

void VehiclePhysicsController::HoldYaw(RigidBody& body, float speed, float steerAngle, int grounded, float dt) {
  // Needs two wheels on the ground and real motion; otherwise the spin is left as it is.
  if (!(yawStability > 0 && grounded >= 2 && std::fabs(speed) > kMoving)) return;
  // The road's normal under the car (the body's up when nothing touches).
  Vec3 roadUp;
  for (int i = 0; i < rig_->WheelCount(); ++i)
    if (rig_->Wheel(i).grounded) roadUp += rig_->Wheel(i).contactNormal;
  roadUp = roadUp.LengthSq() > 0.25f ? roadUp.Normalized() : GetObject().Up();
  float base = wheelBase;
  // Front left and rear left, by the fixed slot order. The floor below keeps the division by base
  // sound.
  if (base <= 0 && wheels_.size() == 4) base = std::fabs(wheels_[0].connection.z - wheels_[2].connection.z);
  base = std::max(0.5f, base);
  const Vec3 w = body.AngularVelocity();
  const float yawRate = Dot(w, roadUp);
  // The yaw rate of a car rolling without side slip: 10 m/s at 0.1 rad with a 2.5 m base gives
  // about 0.4 rad/s. A negative speed turns it the other way, as in reverse.
  const float wanted = speed * std::tan(steerAngle) / base;
  // The exponential makes the correction independent of step length: two half steps leave the same
  // error as one whole step. A rate of 5 over 0.02 s removes about 9.5 %.
  const float blend = 1.0f - std::exp(-yawStability * dt);
  // Only the part about the road normal changes; pitch and roll pass through.
  body.SetAngularVelocity(w + roadUp * ((wanted - yawRate) * blend));
}

// Returns whether prev_frame_ now holds this step's road frame, which the caller keeps in
// chord_valid_ for the next step.
bool VehiclePhysicsController::FollowSurface(RigidBody& body, float dt) {
  if (!(surfaceFollow > 0 && wheels_.size() == 4)) return false;
  // Contact points and normals per axle; both axles must touch to know the road's shape.
  Vec3 frontN, rearN, frontP, rearP;
  int nf = 0, nr = 0;
  for (int i = 0; i < 4; ++i) {
    const RaycastVehicle::WheelState& ws = rig_->Wheel(i);
    if (!ws.grounded) continue;
    if (wheels_[std::size_t(i)].front) {
      frontN += ws.contactNormal;
      frontP += ws.contactPoint;
      ++nf;
    } else {
      rearN += ws.contactNormal;
      rearP += ws.contactPoint;
      ++nr;
    }
  }
  if (nf == 0 || nr == 0) return false;
  const Vec3 chord = (frontP / float(nf) - rearP / float(nr)).Normalized();
  const Vec3 normal = (frontN + rearN).Normalized();
  const Quat frame = Quat::LookRotation(chord, normal);
  const Vec3 up = GetObject().Up();
  // The road under the car turns (pitch, and roll on a twisting road) as fast as the frame made by
  // the line between the axles' contacts and their normal does: the body turns with it
  // (feed-forward), and its up settles onto the contact normals (correction). Yaw stays the
  // driver's.
  Vec3 turn;
  if (chord_valid_) {
    Quat d = (frame * prev_frame_.Inverse()).Normalized();
    // d and -d are the same rotation; a positive w picks the shorter way round, so a small turn is
    // not read as nearly a full one.
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    const float half = std::acos(std::clamp(d.w, -1.0f, 1.0f));
    const float s = std::sin(half);
    // Axis times angle over time: a half angle of 0.01 rad in 0.02 s gives 1 rad/s. For a tiny
    // angle the axis is undefined, and turn stays zero.
    if (s > 1e-6f) turn = Vec3{d.x, d.y, d.z} * (2 * half / s / std::max(1e-4f, dt));
  }
  // Cross(up, normal) is the axis that tips the body's up onto the normal, with the sine of the
  // error as its length: 5 degrees off gives about 0.087 times surfaceFollow.
  const Vec3 want = turn + Cross(up, normal) * surfaceFollow;
  // Yaw is split off about the road's normal, not the body's up: while the body lags the road by a
  // few degrees, its own up would leak part of a loop's roll into a yaw and steer it off the lane.
  const Vec3 w = body.AngularVelocity();
  const Vec3 yaw = normal * Dot(w, normal);
  const Vec3 target = want - normal * Dot(want, normal);
  const float blend = 1.0f - std::exp(-surfaceFollow * dt);
  // Only pitch and roll are blended; the yaw is put back unchanged.
  body.SetAngularVelocity(yaw + Lerp(w - yaw, target, blend));
  prev_frame_ = frame;
  return true;
}

void VehiclePhysicsController::StabiliseInAir(RigidBody& body, const Vec3& velocity, float dt) {
  // Turn the nose towards the velocity (Cross gives the axis, its length the sine of the error) and
  // the right side level; blend the body's spin towards that at the stabilization rate.
  const Object& car = GetObject();
  const Vec3 fwd = car.Forward();
  // A raised right side (Right().y above 0) asks for a spin about the nose that lowers it. The
  // velocity must not be near zero, which the caller's speed test ensures.
  const Vec3 want = (Cross(fwd, velocity.Normalized()) - fwd * car.Right().y) * airStabilization;
  const float blend = 1.0f - std::exp(-airStabilization * dt);
  body.SetAngularVelocity(Lerp(body.AngularVelocity(), want, blend));
}

void VehiclePhysicsController::UpdateModels() {
  Object& car = GetObject();
  const Quat carRot = car.Rotation();
  for (int i = 0; i < int(wheels_.size()); ++i) {
    const WheelSlot& s = wheels_[std::size_t(i)];
    const RaycastVehicle::WheelState& w = rig_->Wheel(i);
    if (WheelCollider* wc = s.collider.Get()) {
      WheelCollider::Contact c;
      c.grounded = w.grounded;
      c.point = w.contactPoint;
      c.normal = w.contactNormal;
      c.collider = w.ground;
      // A wheel in the air reports its suspension at full length, so it hangs down.
      c.suspensionLength = w.grounded ? w.suspensionLength : wc->suspensionDistance;
      c.rotation = w.rotation;
      c.spinRate = w.spinRate;
      wc->SetContact(c);
    }
    Object* model = s.model.Get();
    if (!model) continue;
    // Uses the rig's own setup rather than the collider, which may be gone by now.
    const float length = w.grounded ? w.suspensionLength : rig_->Setup(i).suspensionDistance;
    model->SetPosition(car.TransformPoint(s.connection) - car.Up() * length);
    const float steerDeg = s.front ? steer_angle_ * kRad2Deg : 0.0f;
    // Read from right to left: rest pose, roll about the axle, steering about the car's up, then
    // the car's rotation. With roll and steering swapped, a steered wheel would roll about the
    // car's axis instead of its own.
    model->SetRotation(carRot * Quat::AngleAxis(steerDeg, Vec3::Up()) * Quat::AngleAxis(w.rotation * kRad2Deg, Vec3::Right()) *
                       s.modelRest);
  }
}

KR_REGISTER_COMPONENT(VehiclePhysicsController) {
  KR_FIELD(topSpeed);
  KR_FIELD(minRpm);
  KR_FIELD(maxRpm);
  KR_FIELD(engineTorque);
  KR_FIELD(brakeTorque);
  KR_FIELD(gearCount);
  KR_FIELD(firstGearRatio);
  KR_FIELD(topGearRatio);
  KR_FIELD(torqueCurve);
  KR_FIELD(reverseSpeed);
  KR_FIELD(wheelDrive);
  KR_FIELD(maxSteerAngle);
  KR_FIELD(highSpeedSteerAngle);
  KR_FIELD(steerFadeSpeed);
  KR_FIELD(steerSpeed);
  KR_FIELD(airDrag);
  KR_FIELD(downforce);
  KR_FIELD(handbrakeGrip);
  KR_FIELD(airStabilization);
  KR_FIELD(yawStability);
  KR_FIELD(wheelBase);
  KR_FIELD(surfaceFollow);
  KR_FIELD(canControl);
  KR_FIELD(throttle);
  KR_FIELD(brake);
  KR_FIELD(steer);
  KR_FIELD(handbrake);
  KR_FIELD(readInput);
  KR_FIELD(frontLeftWheel);
  KR_FIELD(frontRightWheel);
  KR_FIELD(rearLeftWheel);
  KR_FIELD(rearRightWheel);
  KR_FIELD(frontLeftWheelModel);
  KR_FIELD(frontRightWheelModel);
  KR_FIELD(rearLeftWheelModel);
  KR_FIELD(rearRightWheelModel);
  // Read-outs, overwritten at the end of each step that runs.
  KR_FIELD(currentSpeed);
  KR_FIELD(currentRpm);
  KR_FIELD(currentGear);
  KR_OP(RebuildWheels);
}

}  // namespace kr
