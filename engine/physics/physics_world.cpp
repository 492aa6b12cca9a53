// PhysicsWorld: the Bullet world, the pair filter that applies the layer rules, stepping (objects
// to Bullet, the simulation, Bullet back to objects) and the service's own calls. Shapes, placement
// of bodies and colliders, contact and trigger events, and rays live beside this file.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/world_impl.h"

namespace kr {

using namespace physics_internal;

// ---------------------------------------------------------------- pair filter

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const Entry* e0 = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const Entry* e1 = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!e0 || !e1) return false;
  if (e0->body && e0->body == e1->body) return false;
  if (e0->dynamic || e1->dynamic) return true;
  return (e0->trigger || e1->trigger) && (e0->moving || e1->moving);
}

// ---------------------------------------------------------------- Impl

namespace {

// Bullet fills its contact and algorithm pools (4096 each by default, about 4 MB) when the world is
// made; a level keeps a few dozen contacts, and pairs beyond the pool are allocated one by one.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

PhysicsWorld::Impl::Impl(Engine& e, PhysicsWorld& s)
    : engine(e), self(s), config(PoolSizes()), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  layerMask.fill(0xffffffffu);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static pieces never move on their own; their bounds are refreshed when their object moves.
  world.setForceUpdateAllAabbs(false);
  substeps = int(engine.GetSettings().GetIntInRange("physics.substeps", 2, 1, 8));
  world.setGravity(ToBt(gravity));
}

PhysicsWorld::Impl::~Impl() {
  // Objects normally leave before the service; whatever is left is taken out of Bullet here, and its
  // components forget this world.
  for (RigRec* r : rigs) {
    r->Detach();
    r->world = nullptr;
  }
  for (auto& c : colliders) {
    if (c->own) world.removeRigidBody(c->own.get());
    c->collider->rec_ = nullptr;
    c->collider->world_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->bt.get());
    b->body->rec_ = nullptr;
    b->body->world_ = nullptr;
  }
}

void PhysicsWorld::Impl::LogError(const std::string& text) { engine.Log().Error("physics: " + text); }

void PhysicsWorld::Impl::AddToWorld(btRigidBody* o, const Entry& e) {
  int layer = std::clamp(e.layer, 0, 31);
  world.addRigidBody(o, int(1u << layer), int(layerMask[std::size_t(layer)]));
}

void PhysicsWorld::Impl::RemoveFromWorld(btRigidBody* o) { world.removeRigidBody(o); }

btTransform PhysicsWorld::Impl::BodyFrame(const BodyRec& b) const {
  const Object& o = b.body->GetObject();
  Quat q = o.Rotation();
  return btTransform(ToBt(q), ToBt(o.Position() + q * b.comOffset));
}

btTransform PhysicsWorld::Impl::ColliderFrame(const Collider& c) const {
  const Object& o = c.GetObject();
  return btTransform(ToBt(o.Rotation()), ToBt(o.TransformPoint(c.Center())));
}

BodyRec* PhysicsWorld::Impl::OwnerOf(const Collider& c) const {
  for (const Object* o = &c.GetObject(); o; o = o->Parent()) {
    RigidBody* rb = o->GetComponent<RigidBody>();
    if (rb && rb->rec_ && !rb->rec_->pending && rb->world_ == &self) return rb->rec_;
  }
  return nullptr;
}

void PhysicsWorld::Impl::MarkDirty(BodyRec& b) {
  b.shapeDirty = true;
  if (!b.queuedDirty) {
    b.queuedDirty = true;
    dirtyBodies.push_back(&b);
  }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::WakeAround(const btVector3& mn, const btVector3& mx) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
      if (btRigidBody* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(p->m_clientObject)))
        if (!rb->isStaticOrKinematicObject()) rb->activate();
      return true;
    }
  } waker;
  broadphase.aabbTest(mn, mx, waker);
}

void PhysicsWorld::Impl::MoveStatic(ColliderRec& r) {
  Collider& c = *r.collider;
  btVector3 mn0, mx0;
  r.own->getCollisionShape()->getAabb(r.own->getWorldTransform(), mn0, mx0);
  if (Abs(c.GetObject().LossyScale()) != r.shape.scale) {
    ColliderShapeChanged(c);
    if (!r.own) return;
  }
  btTransform t = ColliderFrame(c);
  r.own->setWorldTransform(t);
  r.own->setInterpolationWorldTransform(t);
  world.updateSingleAabb(r.own.get());
  btVector3 mn1, mx1;
  r.own->getCollisionShape()->getAabb(t, mn1, mx1);
  mn0.setMin(mn1);
  mx0.setMax(mx1);
  WakeAround(mn0, mx0);
}

void PhysicsWorld::Impl::SyncFromObjects() {
  for (std::size_t i = 0; i < statics.size(); ++i) {
    ColliderRec* r = statics[i];
    const unsigned long long v = r->collider->GetObject().TransformVersion();
    if (v != r->version) {
      r->version = v;
      MoveStatic(*r);
    }
  }
  for (auto& up : bodies) {
    BodyRec& b = *up;
    if (!b.inWorld) continue;
    Object& o = b.body->GetObject();
    const unsigned long long v = o.TransformVersion();
    if (v != b.version) {
      b.version = v;
      if (Abs(o.LossyScale()) != b.scale) {
        RebuildBody(b);
      } else {
        btTransform t = BodyFrame(b);
        b.bt->setWorldTransform(t);
        // A kinematic body keeps its previous pose as the start of this step's motion (its velocity).
        if (b.entry.dynamic) {
          b.bt->setInterpolationWorldTransform(t);
          b.bt->activate(true);
        }
      }
    }
    if (b.entry.dynamic) {
      b.preLinear = b.bt->getLinearVelocity();
      b.preAngular = b.bt->getAngularVelocity();
    }
    for (ColliderRec* t : b.triggers)
      if (t->own) t->own->setWorldTransform(b.bt->getWorldTransform() * t->local);
  }
}

void PhysicsWorld::Impl::SyncToObjects() {
  for (auto& up : bodies) {
    BodyRec& b = *up;
    if (!b.inWorld || !b.entry.dynamic || !b.bt->isActive()) continue;
    const btTransform& t = b.bt->getWorldTransform();
    Quat q = FromBt(t.getRotation());
    Object& o = b.body->GetObject();
    o.SetPosition(FromBt(t.getOrigin()) - q * b.comOffset);
    o.SetRotation(q);
    b.version = o.TransformVersion();
  }
}

void PhysicsWorld::Impl::Step(double dt) {
  Flush();
  SyncFromObjects();
  const btScalar sub = btScalar(dt) / btScalar(substeps);
  // A hair over dt so rounding never drops a sub-step; the surplus is discarded by the clamp.
  world.stepSimulation(btScalar(dt) * 1.0001f, substeps, sub);
  SyncToObjects();
  CollectEvents();
  Pump();
}

void PhysicsWorld::Impl::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    LogError("SetLayerCollision: layers are 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  auto set = [&](int x, int y) {
    if (collide) layerMask[std::size_t(x)] |= 1u << y;
    else layerMask[std::size_t(x)] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Pairs are filtered when they form: re-adding every object re-forms them under the new rule.
  // The pair table is kept, so overlaps that still hold are not told again.
  for (auto& c : colliders)
    if (c->own) {
      RemoveFromWorld(c->own.get());
      AddToWorld(c->own.get(), c->entry);
    }
  for (auto& bd : bodies)
    if (bd->inWorld) {
      RemoveFromWorld(bd->bt.get());
      AddToWorld(bd->bt.get(), bd->entry);
    }
}

void PhysicsWorld::Impl::AddRig(RigRec& r) {
  rigs.push_back(&r);
  RigidBody* rb = r.chassis.Get();
  if (rb && rb->rec_ && rb->rec_->inWorld) r.Attach(*rb->rec_);
}

void PhysicsWorld::Impl::RemoveRig(RigRec& r) {
  r.Detach();
  SwapRemove(rigs, &r);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine, *this)) {}
PhysicsWorld::~PhysicsWorld() = default;

Engine& PhysicsWorld::GetEngine() const { return impl_->engine; }
Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies)
    if (!b->pending && b->entry.dynamic && b->body->UseGravity()) {
      b->bt->setGravity(ToBt(g));
      b->bt->activate();
    }
}

int PhysicsWorld::Substeps() const { return impl_->substeps; }
void PhysicsWorld::SetSubsteps(int n) { impl_->substeps = std::clamp(n, 1, 8); }
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) { impl_->SetLayerCollision(a, b, collide); }

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMask[std::size_t(a)] >> b) & 1u;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, const RaycastOptions& options) {
  return impl_->Raycast(origin, direction, maxDistance, hit, options);
}

bool PhysicsWorld::ForceTriggerEnter(Collider& trigger, Collider& other) { return impl_->ForceEnter(trigger, other); }
bool PhysicsWorld::ForceTriggerExit(Collider& trigger, Collider& other) { return impl_->ForceExit(trigger, other); }

std::size_t PhysicsWorld::BodyCount() const {
  std::size_t n = 0;
  for (auto& b : impl_->bodies) n += b->inWorld ? 1 : 0;
  return n;
}

std::size_t PhysicsWorld::ColliderCount() const {
  std::size_t n = 0;
  for (auto& c : impl_->colliders) n += (c->own || (c->partOf && c->shapeValid)) ? 1 : 0;
  return n;
}

std::size_t PhysicsWorld::OverlapCount() const {
  std::size_t n = 0;
  for (auto& [k, p] : impl_->pairs) n += p.trigger ? 1 : 0;
  return n;
}

std::size_t PhysicsWorld::ContactPairCount() const {
  std::size_t n = 0;
  for (auto& [k, p] : impl_->pairs) n += p.trigger ? 0 : 1;
  return n;
}

long long PhysicsWorld::StepCount() const { return impl_->step; }

void PhysicsWorld::PhysicsStep(double dt) { impl_->Step(dt); }
void PhysicsWorld::BeforeSceneSwitch() { impl_->suppress = true; }
void PhysicsWorld::AfterSceneSwitch() {
  impl_->suppress = false;
  // The new scene's bodies and colliders go into the world now, behind the loading page, rather
  // than in the scene's first step.
  impl_->PlacePending();
}

}  // namespace kr
