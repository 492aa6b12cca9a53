// Internal to engine/physics: the Bullet objects behind PhysicsWorld and the records that tie them to
// components. Included by the module's .cpp files only; never by a public header.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/triangle_mesh.h"

namespace kr::physics_internal {

static_assert(sizeof(btScalar) == sizeof(float), "the physics layer is built for single-precision Bullet");
static_assert(sizeof(Vec3) == 3 * sizeof(float), "mesh vertices are handed to Bullet without copying");

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct BodyRec;
struct ColliderRec;
struct RigRec;

enum class EntryKind : std::uint8_t { Static, Trigger, Body };

// One Bullet collision object in the world and what it stands for; its user pointer.
struct Entry {
  EntryKind kind = EntryKind::Static;
  std::uint32_t id = 0;              // unique for the world's lifetime; pair keys are built from it
  btRigidBody* object = nullptr;
  ColliderRec* collider = nullptr;   // Static and Trigger: the collider it carries
  BodyRec* body = nullptr;           // Body: its record; Trigger: the body it follows (or null)
  int layer = 0;
  bool dynamic = false;              // simulated (a non-kinematic body)
  bool moving = false;               // has or follows a body
  bool trigger = false;
};

// A triangle mesh's search tree, shared by every collider that uses the same TriangleMesh.
struct MeshBvh {
  std::shared_ptr<const TriangleMesh> mesh;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

struct ShapeHolder {
  std::unique_ptr<btCollisionShape> owned;
  btCollisionShape* shape = nullptr;  // owned.get(), or a shared mesh tree
  std::shared_ptr<MeshBvh> mesh;
  std::unique_ptr<btTriangleMesh> hullSource;
  Vec3 scale;                         // the object's lossy scale the shape was built for
  bool forDynamic = false;
};

struct ColliderRec {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  ShapeHolder shape;
  bool shapeValid = false;
  bool pending = true;                // waiting for the next flush to be placed
  BodyRec* partOf = nullptr;          // a compound part of this body
  int childIndex = -1;                // index in the body's compound
  std::unique_ptr<btRigidBody> own;   // static or trigger collision object
  Entry entry;                        // describes `own`
  btTransform local = btTransform::getIdentity();  // pose in the body's centre-of-mass frame
  unsigned long long version = 0;     // the object's transform version last read (static)
  int staticIndex = -1;               // in Impl::statics
  bool errorLogged = false;
};

struct BodyRec {
  RigidBody* body = nullptr;
  Ref<RigidBody> ref;
  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shapeInUse = nullptr;
  std::vector<ColliderRec*> parts;       // compound parts, in placement order
  std::vector<ColliderRec*> children;    // compound child index -> part (parts with a valid shape)
  std::vector<ColliderRec*> triggers;    // attached triggers following this body
  std::vector<RigRec*> rigs;
  Entry entry;
  Vec3 comOffset;                        // centre of mass from the object origin, object axes, metres
  Vec3 scale = Vec3::One();
  unsigned long long version = 0;
  bool pending = true;
  bool inWorld = false;
  bool shapeDirty = true;
  bool queuedDirty = false;
  bool hullWarned = false;
  btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};  // velocities before the current step
  int index = -1;                        // in Impl::bodies
};

struct PairState {
  Ref<Collider> a, b;     // side a is the entry with the lower id
  std::uint32_t ida = 0, idb = 0;
  long long seen = 0;
  bool trigger = false;
  bool told = false;      // the enter went out, so an exit is owed
  bool forced = false;    // held by ForceTriggerEnter regardless of contact
};

struct Event {
  enum class Kind { Enter, Exit, Contact } kind = Kind::Enter;
  std::uint64_t key = 0;
  Ref<Collider> a, b;
  Collision forA, forB;   // Contact only
};

// A vehicle rig's Bullet side (RaycastVehicle's record).
struct RigRec {
  PhysicsWorld::Impl* world = nullptr;
  Ref<RigidBody> chassis;
  BodyRec* attached = nullptr;
  std::vector<RaycastVehicle::WheelSetup> setups;
  std::vector<RaycastVehicle::WheelState> states;
  std::vector<float> engine, brake, steer, gripScale;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::unique_ptr<btActionInterface> action;
  std::vector<Collider*> groundHits;  // per wheel, filled by the raycaster during a sub-step

  void Attach(BodyRec& body);
  void Detach();
  void SubStep(btCollisionWorld* world, btScalar dt);
  void AddBulletWheel(int i);
  void ApplySetup(int i);
};

// Accepts a broadphase pair when the layers and the interaction rules allow it.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Closest hit that skips triggers, a body and layers as asked; remembers the compound child hit.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const RaycastOptions& o, const BodyRec* ignoreBody);
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
  void TestBox(const btCollisionObject& o);
  std::uint32_t mask;
  bool hitTriggers;
  const BodyRec* ignore;
  int childIndex = -1;
};

// The collider a hit or contact point refers to: a compound child by index, or the one collider.
Collider* ColliderOf(const Entry& e, int childIndex);

inline Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

inline const Entry* EntryOf(const btCollisionObject* o) { return o ? static_cast<const Entry*>(o->getUserPointer()) : nullptr; }

template <class T>
void SwapRemove(std::vector<T*>& v, T* item) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it != v.end()) {
    *it = v.back();
    v.pop_back();
  }
}

}  // namespace kr::physics_internal

namespace kr {

struct PhysicsWorld::Impl {
  Impl(Engine& engine, PhysicsWorld& self);
  ~Impl();

  // --- placement, called by the components ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderShapeChanged(Collider& c);
  void ColliderTriggerChanged(Collider& c);
  void ColliderMaterialChanged(Collider& c);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  void BodyRebuild(RigidBody& b);   // mode, centre of mass: the shape and mass change
  void BodySettings(RigidBody& b);  // mass, damping, gravity, freezing, continuous
  void AddRig(physics_internal::RigRec& r);
  void RemoveRig(physics_internal::RigRec& r);

  // Places everything activated since the last flush; before steps and queries.
  void Flush();
  // Flush without delivering events: bodies and colliders that became active go into the world.
  void PlacePending();
  void Step(double dt);
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, const RaycastOptions& o);
  bool ForceEnter(Collider& trigger, Collider& other);
  bool ForceExit(Collider& trigger, Collider& other);
  void SetLayerCollision(int a, int b, bool collide);

  // --- helpers ---
  std::uint32_t NextId() { return ++nextId; }
  void PlaceBody(physics_internal::BodyRec& b);
  void PlaceCollider(physics_internal::ColliderRec& c);
  void UnplaceCollider(physics_internal::ColliderRec& c, bool tellExits);
  void RebuildBody(physics_internal::BodyRec& b);
  void ApplyBodySettings(physics_internal::BodyRec& b);
  void AddToWorld(btRigidBody* o, const physics_internal::Entry& e);
  void RemoveFromWorld(btRigidBody* o);
  bool BuildShape(physics_internal::ColliderRec& c, bool forDynamic);
  void MarkDirty(physics_internal::BodyRec& b);
  physics_internal::BodyRec* OwnerOf(const Collider& c) const;
  btTransform BodyFrame(const physics_internal::BodyRec& b) const;  // centre-of-mass frame from the object
  btTransform ColliderFrame(const Collider& c) const;               // shape frame in world
  void MoveStatic(physics_internal::ColliderRec& c);
  void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
  void SyncFromObjects();
  void SyncToObjects();
  void CollectEvents();
  // Ends the pairs that match (telling trigger exits that are owed), then delivers.
  template <class Pred> void EndPairs(Pred pred);
  void Pump();
  void Deliver(physics_internal::Event& e);
  void TellTrigger(Collider& side, Collider& other, bool enter);
  void TellCollision(Collider& side, const Collision& c);
  void LogError(const std::string& text);
  static const physics_internal::Entry* PlacedEntry(const Collider& c);  // null unless placed

  Engine& engine;
  PhysicsWorld& self;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  physics_internal::PairFilter filter;

  std::vector<std::unique_ptr<physics_internal::BodyRec>> bodies;
  std::vector<std::unique_ptr<physics_internal::ColliderRec>> colliders;  // unordered
  std::vector<physics_internal::ColliderRec*> statics;  // own objects that follow their transform
  std::vector<physics_internal::BodyRec*> pendingBodies;
  std::vector<physics_internal::ColliderRec*> pendingColliders;
  std::vector<physics_internal::BodyRec*> dirtyBodies;
  std::vector<physics_internal::RigRec*> rigs;
  std::unordered_map<const TriangleMesh*, std::weak_ptr<physics_internal::MeshBvh>> meshCache;

  std::unordered_map<std::uint64_t, physics_internal::PairState> pairs;
  std::deque<physics_internal::Event> queue;
  bool pumping = false;
  bool suppress = false;  // a scene switch is tearing the old scene down

  std::array<std::uint32_t, 32> layerMask;
  std::uint32_t nextId = 0;
  long long step = 0;
  int substeps = 2;
  Vec3 gravity{0, -9.81f, 0};
};

template <class Pred>
void PhysicsWorld::Impl::EndPairs(Pred pred) {
  for (auto it = pairs.begin(); it != pairs.end();) {
    physics_internal::PairState& p = it->second;
    if (!pred(p)) {
      ++it;
      continue;
    }
    if (p.trigger && p.told && !suppress) {
      physics_internal::Event ev;
      ev.kind = physics_internal::Event::Kind::Exit;
      ev.key = it->first;
      ev.a = p.a;
      ev.b = p.b;
      queue.push_back(std::move(ev));
    }
    it = pairs.erase(it);
  }
}

}  // namespace kr
