// PhysicsWorld: the physics service of one Engine (Bullet behind it). Bodies and colliders find it
// with engine.GetService<PhysicsWorld>() when they activate; without it they log a warning and stay
// out of physics.
//
// One PhysicsStep (0.02 game seconds, after every component's OnPhysicsStep):
//   1. colliders and bodies activated since the last step are placed (compound shapes built once);
//   2. static colliders whose object moved, kinematic bodies, teleported dynamic bodies and
//      triggers attached to bodies take their poses from the objects;
//   3. the simulation advances in `substeps` equal sub-steps (setting physics.substeps, default 2);
//   4. dynamic bodies write their poses to their objects;
//   5. events: trigger exits, trigger enters, then new contacts, in a fixed order.
// Events are this world's own (no process-wide callbacks): two engines never see each other's.
// A trigger pair is entered once when the two first overlap and left once when they stop, or when
// either side is deactivated or destroyed (then told at once to the side that remains). Nothing is
// told while a scene switch tears the old scene down. Events raised from inside an event handler
// (a handler that deactivates a collider) are queued and told after the current one.
//
// Which pairs interact: a dynamic body with anything; a trigger with anything that has a body
// (kinematic bodies and triggers attached to bodies included); two static or kinematic colliders
// never. Layers filter pairs too (SetLayerCollision), and never a body with its own colliders.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/physics/raycast.h"

namespace kr {

class Engine;
class Collider;
class RigidBody;

class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Engine& GetEngine() const;
  Vec3 Gravity() const;  // m/s², default (0, -9.81, 0)
  void SetGravity(Vec3 g);
  int Substeps() const;
  void SetSubsteps(int n);  // 1..8

  // Whether colliders on layers a and b (0..31) interact; symmetric. Existing pairs are re-checked.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Closest hit along the ray within maxDistance metres. `direction` need not be unit length.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr,
               const RaycastOptions& options = {});

  // Automation: tells an enter (exit) of `other` into `trigger` as if they had started (stopped)
  // overlapping, and keeps the overlap until ForceTriggerExit or either side leaves the world.
  // False (and nothing told) when either is not placed, `trigger` is not a trigger, or the
  // overlap already exists (enter) / does not exist (exit).
  bool ForceTriggerEnter(Collider& trigger, Collider& other);
  bool ForceTriggerExit(Collider& trigger, Collider& other);

  // --- diagnostics and tests ---
  std::size_t BodyCount() const;         // rigid bodies placed
  std::size_t ColliderCount() const;     // colliders placed (compound parts included)
  std::size_t OverlapCount() const;      // trigger overlaps currently held
  std::size_t ContactPairCount() const;  // touching non-trigger pairs currently held
  long long StepCount() const;

  // --- Service ---
  void PhysicsStep(double dt) override;
  void BeforeSceneSwitch() override;
  void AfterSceneSwitch() override;

  // Internal state shared with the physics and vehicle implementation files.
  struct Impl;
  Impl& Internal() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kr
