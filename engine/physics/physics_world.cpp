#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/registry.h"
#include "engine/physics/internal/world_impl.h"

namespace kr {

using namespace physics_internal;

namespace {

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t(a) << 32) | b;
}

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

const Entry* EntryOf(const btCollisionObject* o) { return o ? static_cast<const Entry*>(o->getUserPointer()) : nullptr; }

bool IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

// Bullet damps by a fraction per second, v *= (1 - d)^dt; designers think of drag as a rate, v *= e^(-drag dt).
float DampingFromDrag(float drag) { return 1.0f - std::exp(-std::max(0.0f, drag)); }

template <class T>
void SwapRemove(std::vector<T*>& v, T* item) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it != v.end()) {
    *it = v.back();
    v.pop_back();
  }
}

std::string TypeName(const Component& c) {
  const ComponentType* t = c.Type();
  return t ? t->name : std::string("Collider");
}

}  // namespace

// ---------------------------------------------------------------- filters and ray callback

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

RayCallback::RayCallback(const btVector3& from, const btVector3& to, const RaycastOptions& o, const BodyRec* ignoreBody)
    : ClosestRayResultCallback(from, to), mask(o.layerMask), hitTriggers(o.hitTriggers), ignore(ignoreBody) {
}

bool RayCallback::needsCollision(btBroadphaseProxy* proxy) const {
  if (!(std::uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const Entry* e = EntryOf(o);
  if (!e) return false;
  if (e->trigger && !hitTriggers) return false;
  if (ignore && e->body == ignore) return false;
  if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
  // Bullet's convex ray test is iterative and misses long thin boxes (a 1 km straight loses most of
  // its wheel rays), so boxes get an exact slab test here and Bullet's own test is skipped. The
  // callback is ours and not const; Bullet only hands it to us through a const hook.
  const_cast<RayCallback*>(this)->TestBox(*o);
  return false;
}

void RayCallback::TestBox(const btCollisionObject& o) {
  const auto& box = static_cast<const btBoxShape&>(*o.getCollisionShape());
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btTransform& t = o.getWorldTransform();
  const btVector3 from = t.invXform(m_rayFromWorld);
  const btVector3 delta = t.invXform(m_rayToWorld) - from;
  float enter = 0, leave = m_closestHitFraction;
  int axis = -1;
  float sign = 0;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(delta[a]) < 1e-12f) {
      if (from[a] < -half[a] || from[a] > half[a]) return;
      continue;
    }
    float t0 = (-half[a] - from[a]) / delta[a];
    float t1 = (half[a] - from[a]) / delta[a];
    float s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = a;
      sign = s;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return;
  }
  if (axis < 0) return;  // starts inside: a ray leaving a solid is no hit
  btVector3 normal(0, 0, 0);
  normal[axis] = sign;
  m_closestHitFraction = enter;
  m_collisionObject = &o;
  m_hitNormalWorld = t.getBasis() * normal;
  m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, enter);
  childIndex = -1;
}

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
  return f;
}

Collider* physics_internal::ColliderOf(const Entry& e, int childIndex) {
  if (e.kind != EntryKind::Body) return e.collider ? e.collider->collider : nullptr;
  const BodyRec& b = *e.body;
  if (b.children.empty()) return nullptr;
  if (b.shapeInUse == b.compound.get() && childIndex >= 0 && childIndex < int(b.children.size()))
    return b.children[std::size_t(childIndex)]->collider;
  return b.children.front()->collider;
}

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(Engine& e, PhysicsWorld& s)
    : engine(e), self(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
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

// ---------------------------------------------------------------- shapes

bool PhysicsWorld::Impl::BuildShape(ColliderRec& r, bool forDynamic) {
  Collider& c = *r.collider;
  const Object& o = c.GetObject();
  Vec3 s = Abs(o.LossyScale());
  if (r.shapeValid && r.shape.scale == s && r.shape.forDynamic == forDynamic) return true;
  Collider::Shape d = c.GetShape();
  ShapeHolder h;
  h.scale = s;
  h.forDynamic = forDynamic;
  auto fail = [&](const std::string& field, const std::string& why) {
    if (!r.errorLogged) LogError(o.Path() + ": " + TypeName(c) + "." + field + ": " + why + "; the collider takes no part in physics");
    r.errorLogged = true;
    r.shapeValid = false;
    r.shape = {};
    return false;
  };
  const float maxScale = std::max({s.x, s.y, s.z});
  auto across = [&](int axis) {  // the largest scale across an axis (the radius of a capsule or cylinder)
    return axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  };
  auto along = [&](int axis) { return axis == 0 ? s.x : axis == 1 ? s.y : s.z; };
  switch (d.kind) {
    case Collider::Shape::Kind::Box: {
      Vec3 half = Scale(Abs(d.size), s) * 0.5f;
      half = {std::max(half.x, 0.001f), std::max(half.y, 0.001f), std::max(half.z, 0.001f)};
      h.owned = std::make_unique<btBoxShape>(ToBt(half));
      break;
    }
    case Collider::Shape::Kind::Sphere:
      h.owned = std::make_unique<btSphereShape>(std::max(0.001f, std::fabs(d.radius) * maxScale));
      break;
    case Collider::Shape::Kind::Capsule: {
      float radius = std::max(0.001f, std::fabs(d.radius) * across(d.axis));
      float cylinder = std::max(0.0f, std::fabs(d.height) * along(d.axis) - 2 * radius);
      if (d.axis == 0) h.owned = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (d.axis == 2) h.owned = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      else h.owned = std::make_unique<btCapsuleShape>(radius, cylinder);
      break;
    }
    case Collider::Shape::Kind::Cylinder: {
      float radius = std::max(0.001f, std::fabs(d.radius) * across(d.axis));
      float half = std::max(0.001f, std::fabs(d.height) * along(d.axis) * 0.5f);
      if (d.axis == 0) h.owned = std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius));
      else if (d.axis == 2) h.owned = std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half));
      else h.owned = std::make_unique<btCylinderShape>(btVector3(radius, half, radius));
      break;
    }
    case Collider::Shape::Kind::Mesh: {
      const TriangleMesh* m = d.mesh.get();
      if (!m || m->vertices.empty() || m->indices.empty()) return fail("vertices", "the mesh is empty");
      if (m->indices.size() % 3 != 0)
        return fail("triangles", std::to_string(m->indices.size()) + " indices is not a whole number of triangles");
      for (std::size_t i = 0; i < m->indices.size(); ++i)
        if (m->indices[i] < 0 || std::size_t(m->indices[i]) >= m->vertices.size())
          return fail("triangles", "index " + std::to_string(m->indices[i]) + " at position " + std::to_string(i) +
                                       " is outside the " + std::to_string(m->vertices.size()) + " vertices");
      if (forDynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : m->vertices) hull->addPoint(ToBt(Scale(v, s)), false);
        hull->recalcLocalAabb();
        h.owned = std::move(hull);
        BodyRec* owner = r.partOf;
        if (owner && !owner->hullWarned) {
          owner->hullWarned = true;
          engine.Log().Warning("physics: " + o.Path() + ": a triangle mesh on a dynamic body collides as its convex hull");
        }
        break;
      }
      std::shared_ptr<MeshBvh> bvh = meshCache[m].lock();
      if (!bvh) {
        bvh = std::make_shared<MeshBvh>();
        bvh->mesh = d.mesh;
        bvh->array = std::make_unique<btTriangleIndexVertexArray>(
            int(m->indices.size() / 3), const_cast<int*>(m->indices.data()), int(3 * sizeof(int)), int(m->vertices.size()),
            reinterpret_cast<btScalar*>(const_cast<Vec3*>(m->vertices.data())), int(sizeof(Vec3)));
        bvh->bvh = std::make_unique<btBvhTriangleMeshShape>(bvh->array.get(), true);
        meshCache[m] = bvh;
      }
      h.mesh = bvh;
      if (s == Vec3::One()) {
        h.shape = bvh->bvh.get();
      } else {
        h.owned = std::make_unique<btScaledBvhTriangleMeshShape>(bvh->bvh.get(), ToBt(s));
      }
      break;
    }
    case Collider::Shape::Kind::None:
      return fail("shape", "no shape");
  }
  if (h.owned) h.shape = h.owned.get();
  r.shape = std::move(h);
  r.shapeValid = true;
  r.errorLogged = false;
  return true;
}

// ---------------------------------------------------------------- placement

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &c;
  rec->ref = Ref<Collider>(&c);
  c.rec_ = rec.get();
  pendingColliders.push_back(rec.get());
  colliders.push_back(std::move(rec));
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r) return;
  if (r->pending) SwapRemove(pendingColliders, r);
  else UnplaceCollider(*r, true);
  SwapRemove(pendingColliders, r);
  c.rec_ = nullptr;
  for (std::size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i].get() == r) {
      std::swap(colliders[i], colliders.back());
      colliders.pop_back();
      break;
    }
  for (auto it = meshCache.begin(); it != meshCache.end();)
    it = it->second.expired() ? meshCache.erase(it) : std::next(it);
  Pump();
}

void PhysicsWorld::Impl::UnplaceCollider(ColliderRec& r, bool tellExits) {
  if (r.partOf) {
    BodyRec& b = *r.partOf;
    const std::uint32_t id = b.entry.id;
    Collider* c = r.collider;
    auto pred = [&](const PairState& p) { return (p.ida == id || p.idb == id) && (p.a == c || p.b == c); };
    if (tellExits) EndPairs(pred);
    else
      for (auto it = pairs.begin(); it != pairs.end();) it = pred(it->second) ? pairs.erase(it) : std::next(it);
    b.parts.erase(std::remove(b.parts.begin(), b.parts.end(), &r), b.parts.end());
    r.partOf = nullptr;
    r.childIndex = -1;
    // The compound still points at this part's shape: rebuild it before the shape goes.
    RebuildBody(b);
  } else if (r.own) {
    const std::uint32_t id = r.entry.id;
    auto pred = [&](const PairState& p) { return p.ida == id || p.idb == id; };
    if (tellExits) EndPairs(pred);
    else
      for (auto it = pairs.begin(); it != pairs.end();) it = pred(it->second) ? pairs.erase(it) : std::next(it);
    if (r.entry.body) {
      auto& t = r.entry.body->triggers;
      t.erase(std::remove(t.begin(), t.end(), &r), t.end());
    }
    RemoveFromWorld(r.own.get());
    r.own.reset();
    if (r.staticIndex >= 0) {
      ColliderRec* last = statics.back();
      statics[std::size_t(r.staticIndex)] = last;
      last->staticIndex = r.staticIndex;
      statics.pop_back();
      r.staticIndex = -1;
    }
  }
  r.shape = {};
  r.shapeValid = false;
  r.pending = true;
}

void PhysicsWorld::Impl::PlaceCollider(ColliderRec& r) {
  Collider& c = *r.collider;
  r.pending = false;
  if (!c.IsActiveAndEnabled()) return;
  BodyRec* owner = OwnerOf(c);
  Object& o = c.GetObject();
  if (!c.IsTrigger() && owner) {
    owner->parts.push_back(&r);
    r.partOf = owner;
    MarkDirty(*owner);
    return;
  }
  if (!BuildShape(r, false)) return;
  btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, r.shape.shape);
  ci.m_friction = c.Friction();
  ci.m_restitution = c.Bounciness();
  r.own = std::make_unique<btRigidBody>(ci);
  r.entry = {};
  r.entry.id = NextId();
  r.entry.object = r.own.get();
  r.entry.collider = &r;
  r.entry.layer = o.Layer();
  r.entry.trigger = c.IsTrigger();
  r.own->setUserPointer(&r.entry);
  btTransform t;
  if (c.IsTrigger() && owner) {
    r.entry.kind = EntryKind::Trigger;
    r.entry.body = owner;
    r.entry.moving = true;
    r.own->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    r.own->setActivationState(DISABLE_DEACTIVATION);
    btTransform frame = BodyFrame(*owner);
    r.local = frame.inverse() * ColliderFrame(c);
    t = frame * r.local;
    owner->triggers.push_back(&r);
  } else {
    r.entry.kind = c.IsTrigger() ? EntryKind::Trigger : EntryKind::Static;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.own->setCollisionFlags(flags);
    t = ColliderFrame(c);
    r.version = o.TransformVersion();
    r.staticIndex = int(statics.size());
    statics.push_back(&r);
  }
  r.own->setWorldTransform(t);
  r.own->setInterpolationWorldTransform(t);
  AddToWorld(r.own.get(), r.entry);
}

void PhysicsWorld::Impl::AddBody(RigidBody& rb) {
  auto rec = std::make_unique<BodyRec>();
  rec->body = &rb;
  rec->ref = Ref<RigidBody>(&rb);
  rec->index = int(bodies.size());
  rb.rec_ = rec.get();
  pendingBodies.push_back(rec.get());
  bodies.push_back(std::move(rec));
}

void PhysicsWorld::Impl::PlaceBody(BodyRec& b) {
  RigidBody& rb = *b.body;
  Object& o = rb.GetObject();
  b.scale = Abs(o.LossyScale());
  b.comOffset = Scale(rb.center_of_mass_, o.LossyScale());
  b.compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo ci(rb.mass_, nullptr, b.compound.get());
  b.bt = std::make_unique<btRigidBody>(ci);
  b.shapeInUse = b.compound.get();
  btTransform frame = BodyFrame(b);
  b.bt->setWorldTransform(frame);
  b.bt->setInterpolationWorldTransform(frame);
  b.entry = {};
  b.entry.kind = EntryKind::Body;
  b.entry.id = NextId();
  b.entry.object = b.bt.get();
  b.entry.body = &b;
  b.entry.layer = o.Layer();
  b.entry.dynamic = !rb.kinematic_;
  b.entry.moving = true;
  b.bt->setUserPointer(&b.entry);
  b.version = o.TransformVersion();
  b.pending = false;
  if (!rb.kinematic_ && rb.velocity_pending_) {
    b.bt->setLinearVelocity(ToBt(rb.velocity_));
    b.bt->setAngularVelocity(ToBt(rb.angular_velocity_));
  }
  rb.velocity_pending_ = rb.kinematic_ && rb.velocity_pending_;

  // Colliders below that were placed before this body existed now belong to it.
  std::function<void(Object&, bool)> claim = [&](Object& node, bool isRoot) {
    if (!isRoot)
      if (RigidBody* other = node.GetComponent<RigidBody>(); other && other->rec_) return;
    for (Collider* c : node.GetComponents<Collider>()) {
      ColliderRec* r = c->rec_;
      if (!r || r->pending || r->partOf == &b || (r->own && r->entry.body == &b)) continue;
      UnplaceCollider(*r, true);
      pendingColliders.push_back(r);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) claim(*node.Child(i), false);
  };
  claim(o, true);
  MarkDirty(b);
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
  RigidBody& rb = *b.body;
  Object& o = rb.GetObject();
  btVector3 lin = b.bt->getLinearVelocity(), ang = b.bt->getAngularVelocity();
  if (b.inWorld) {
    RemoveFromWorld(b.bt.get());
    b.inWorld = false;
  }
  b.scale = Abs(o.LossyScale());
  b.comOffset = Scale(rb.center_of_mass_, o.LossyScale());
  const btTransform frame = BodyFrame(b);
  const btTransform inv = frame.inverse();
  const bool dynamic = !rb.kinematic_;
  auto compound = std::make_unique<btCompoundShape>(true, int(b.parts.size()));
  b.children.clear();
  for (ColliderRec* p : b.parts) {
    if (!BuildShape(*p, dynamic)) continue;
    p->local = inv * ColliderFrame(*p->collider);
    p->childIndex = int(b.children.size());
    compound->addChildShape(p->local, p->shape.shape);
    b.children.push_back(p);
  }
  btCollisionShape* use = compound.get();
  if (b.children.size() == 1 && IsIdentity(b.children.front()->local)) use = b.children.front()->shape.shape;
  b.bt->setCollisionShape(use);
  b.compound = std::move(compound);
  b.shapeInUse = use;
  for (ColliderRec* t : b.triggers) t->local = inv * ColliderFrame(*t->collider);
  b.bt->setWorldTransform(frame);
  b.bt->setInterpolationWorldTransform(frame);
  b.version = o.TransformVersion();
  ApplyBodySettings(b);
  if (dynamic) {
    b.bt->setLinearVelocity(lin);
    b.bt->setAngularVelocity(ang);
  }
  AddToWorld(b.bt.get(), b.entry);
  b.inWorld = true;
  b.shapeDirty = false;
  for (RigRec* r : rigs)
    if (!r->attached && r->chassis.Get() == &rb) r->Attach(b);
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b) {
  RigidBody& rb = *b.body;
  btRigidBody& bt = *b.bt;
  const bool kinematic = rb.kinematic_;
  b.entry.dynamic = !kinematic;
  int flags = bt.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    // Zero mass marks the body static inside Bullet; the kinematic flag must win.
    bt.setMassProps(0, btVector3(0, 0, 0));
    bt.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    bt.setActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    const float mass = rb.mass_;
    if (!b.children.empty()) b.shapeInUse->calculateLocalInertia(mass, inertia);
    if (inertia.fuzzyZero()) inertia = btVector3(1, 1, 1) * (0.4f * mass);
    bt.setMassProps(mass, inertia);
    bt.setCollisionFlags(flags);
    bt.forceActivationState(ACTIVE_TAG);
    bt.setDeactivationTime(0);
  }
  bt.updateInertiaTensor();
  if (rb.use_gravity_) {
    bt.setFlags(bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(ToBt(gravity));
  } else {
    bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(btVector3(0, 0, 0));
  }
  bt.setDamping(DampingFromDrag(rb.drag_), DampingFromDrag(rb.angular_drag_));
  const unsigned f = rb.freeze_;
  bt.setLinearFactor(btVector3(f & 1u ? 0 : 1, f & 2u ? 0 : 1, f & 4u ? 0 : 1));
  bt.setAngularFactor(btVector3(f & 8u ? 0 : 1, f & 16u ? 0 : 1, f & 32u ? 0 : 1));
  if (rb.continuous_ && !b.children.empty()) {
    btVector3 mn, mx;
    b.shapeInUse->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 half = (mx - mn) * 0.5f;
    float smallest = std::max(0.05f, std::min({half.x(), half.y(), half.z()}));
    bt.setCcdMotionThreshold(smallest * 0.5f);
    bt.setCcdSweptSphereRadius(smallest * 0.5f);
  } else {
    bt.setCcdMotionThreshold(0);
  }
  if (!b.children.empty()) {
    bt.setFriction(b.children.front()->collider->Friction());
    bt.setRestitution(b.children.front()->collider->Bounciness());
  }
  b.entry.layer = rb.GetObject().Layer();
}

void PhysicsWorld::Impl::RemoveBody(RigidBody& rb) {
  BodyRec* b = rb.rec_;
  if (!b) return;
  std::vector<RigRec*> attachedRigs = b->rigs;
  for (RigRec* r : attachedRigs) r->Detach();
  if (b->pending) {
    SwapRemove(pendingBodies, b);
  } else {
    const std::uint32_t id = b->entry.id;
    EndPairs([&](const PairState& p) { return p.ida == id || p.idb == id; });
    if (b->inWorld) RemoveFromWorld(b->bt.get());
    b->inWorld = false;
    for (ColliderRec* p : b->parts) {
      p->partOf = nullptr;
      p->childIndex = -1;
      p->shape = {};
      p->shapeValid = false;
      p->pending = true;
      pendingColliders.push_back(p);
    }
    b->parts.clear();
    b->children.clear();
    std::vector<ColliderRec*> triggers = b->triggers;
    for (ColliderRec* t : triggers) {
      UnplaceCollider(*t, true);
      pendingColliders.push_back(t);
    }
  }
  SwapRemove(dirtyBodies, b);
  rb.rec_ = nullptr;
  const int index = b->index;
  std::swap(bodies[std::size_t(index)], bodies.back());
  bodies[std::size_t(index)]->index = index;
  bodies.pop_back();
  Pump();
}

void PhysicsWorld::Impl::BodyRebuild(RigidBody& rb) {
  BodyRec* b = rb.rec_;
  if (!b || b->pending) return;
  RebuildBody(*b);
}

void PhysicsWorld::Impl::BodySettings(RigidBody& rb) {
  BodyRec* b = rb.rec_;
  if (!b || b->pending) return;
  ApplyBodySettings(*b);
}

void PhysicsWorld::Impl::ColliderShapeChanged(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r || r->pending) return;
  r->shapeValid = false;
  if (r->partOf) {
    RebuildBody(*r->partOf);
    return;
  }
  if (!r->own) return;
  RemoveFromWorld(r->own.get());
  if (!BuildShape(*r, false)) {
    // The collision object referenced the old shape: take the collider out until a valid change.
    UnplaceCollider(*r, true);
    r->pending = false;
    Pump();
    return;
  }
  r->own->setCollisionShape(r->shape.shape);
  btTransform t = ColliderFrame(c);
  if (r->entry.body) r->local = BodyFrame(*r->entry.body).inverse() * t;
  r->own->setWorldTransform(t);
  r->own->setInterpolationWorldTransform(t);
  r->version = c.GetObject().TransformVersion();
  AddToWorld(r->own.get(), r->entry);
}

void PhysicsWorld::Impl::ColliderTriggerChanged(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r || r->pending) return;
  UnplaceCollider(*r, true);
  pendingColliders.push_back(r);
  Pump();
}

void PhysicsWorld::Impl::ColliderMaterialChanged(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r || r->pending) return;
  if (r->own) {
    r->own->setFriction(c.Friction());
    r->own->setRestitution(c.Bounciness());
  } else if (r->partOf) {
    ApplyBodySettings(*r->partOf);
  }
}

void PhysicsWorld::Impl::Flush() {
  for (int guard = 0; guard < 16 && (!pendingBodies.empty() || !pendingColliders.empty() || !dirtyBodies.empty()); ++guard) {
    std::vector<BodyRec*> pb;
    pb.swap(pendingBodies);
    for (BodyRec* b : pb) PlaceBody(*b);
    std::vector<ColliderRec*> pc;
    pc.swap(pendingColliders);
    for (ColliderRec* c : pc)
      if (c->pending) PlaceCollider(*c);
    std::vector<BodyRec*> db;
    db.swap(dirtyBodies);
    for (BodyRec* b : db) {
      b->queuedDirty = false;
      if (b->shapeDirty) RebuildBody(*b);
    }
  }
  Pump();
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

// ---------------------------------------------------------------- events

namespace {

Vec3 VelocityAt(const Entry& e, const btVector3& p) {
  if (e.kind != EntryKind::Body) return {};
  const btRigidBody& bt = *e.body->bt;
  btVector3 rel = p - bt.getCenterOfMassPosition();
  if (e.dynamic) return FromBt(e.body->preLinear + e.body->preAngular.cross(rel));
  return FromBt(bt.getVelocityInLocalPoint(rel));
}

RigidBody* BodyOfEntry(const Entry& e) {
  if (e.kind == EntryKind::Body) return e.body->body;
  return nullptr;
}

}  // namespace

void PhysicsWorld::Impl::CollectEvents() {
  ++step;
  std::vector<Event> exits, enters, contacts;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const Entry* e0 = EntryOf(m->getBody0());
    const Entry* e1 = EntryOf(m->getBody1());
    if (!e0 || !e1) continue;
    const std::uint64_t key = PairKey(e0->id, e1->id);
    if (auto it = pairs.find(key); it != pairs.end()) {
      it->second.seen = step;
      continue;
    }
    // A pair begins when the surfaces touch; it lasts while Bullet keeps any point for it.
    int first = -1;
    for (int p = 0; p < np; ++p)
      if (m->getContactPoint(p).getDistance() <= 0) {
        first = p;
        break;
      }
    if (first < 0) continue;
    const btManifoldPoint& fp = m->getContactPoint(first);
    Collider* c0 = ColliderOf(*e0, fp.m_index0);
    Collider* c1 = ColliderOf(*e1, fp.m_index1);
    if (!c0 || !c1) continue;
    const bool swap = e0->id > e1->id;
    PairState ps;
    ps.ida = std::min(e0->id, e1->id);
    ps.idb = std::max(e0->id, e1->id);
    ps.a = Ref<Collider>(swap ? c1 : c0);
    ps.b = Ref<Collider>(swap ? c0 : c1);
    ps.trigger = e0->trigger || e1->trigger;
    ps.seen = step;
    pairs.emplace(key, ps);
    Event ev;
    ev.key = key;
    ev.a = ps.a;
    ev.b = ps.b;
    if (ps.trigger) {
      ev.kind = Event::Kind::Enter;
      enters.push_back(std::move(ev));
      continue;
    }
    ev.kind = Event::Kind::Contact;
    Collision for0, for1;
    auto add = [&](const btManifoldPoint& pt) {
      Vec3 mid = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
      Collider* t0 = ColliderOf(*e0, pt.m_index0);
      Collider* t1 = ColliderOf(*e1, pt.m_index1);
      for0.contacts.push_back({mid, normal, pt.getDistance(), t0, t1});
      for1.contacts.push_back({mid, -normal, pt.getDistance(), t1, t0});
    };
    add(fp);
    for (int p = 0; p < np; ++p)
      if (p != first) add(m->getContactPoint(p));
    const btVector3 at = (fp.getPositionWorldOnA() + fp.getPositionWorldOnB()) * 0.5f;
    const Vec3 v0 = VelocityAt(*e0, at), v1 = VelocityAt(*e1, at);
    for0.collider = c1;
    for0.rigidBody = BodyOfEntry(*e1);
    for0.other = for0.rigidBody ? &for0.rigidBody->GetObject() : &c1->GetObject();
    for0.relativeVelocity = v0 - v1;
    for1.collider = c0;
    for1.rigidBody = BodyOfEntry(*e0);
    for1.other = for1.rigidBody ? &for1.rigidBody->GetObject() : &c0->GetObject();
    for1.relativeVelocity = v1 - v0;
    ev.forA = swap ? std::move(for1) : std::move(for0);
    ev.forB = swap ? std::move(for0) : std::move(for1);
    contacts.push_back(std::move(ev));
  }
  for (auto it = pairs.begin(); it != pairs.end();) {
    PairState& p = it->second;
    if (p.seen == step || p.forced) {
      ++it;
      continue;
    }
    if (p.trigger && p.told) {
      Event ev;
      ev.kind = Event::Kind::Exit;
      ev.key = it->first;
      ev.a = p.a;
      ev.b = p.b;
      exits.push_back(std::move(ev));
    }
    it = pairs.erase(it);
  }
  for (auto& e : exits) queue.push_back(std::move(e));
  for (auto& e : enters) queue.push_back(std::move(e));
  for (auto& e : contacts) queue.push_back(std::move(e));
}

template <class Pred>
void PhysicsWorld::Impl::EndPairs(Pred pred) {
  for (auto it = pairs.begin(); it != pairs.end();) {
    PairState& p = it->second;
    if (!pred(p)) {
      ++it;
      continue;
    }
    if (p.trigger && p.told && !suppress) {
      Event ev;
      ev.kind = Event::Kind::Exit;
      ev.key = it->first;
      ev.a = p.a;
      ev.b = p.b;
      queue.push_back(std::move(ev));
    }
    it = pairs.erase(it);
  }
}

namespace {

// A collider whose object (or an object above it) was destroyed during this frame is still there
// until the frame ends, but nothing may start for it any more: no new overlap, no contact, no
// forced enter. Its pairs end when it goes, and the side that stays is told.
bool Going(const Collider* c) {
  if (!c) return true;
  for (const Object* o = &c->GetObject(); o; o = o->Parent())
    if (o->IsDestroyed()) return true;
  return false;
}

}  // namespace

void PhysicsWorld::Impl::Pump() {
  if (pumping) return;
  pumping = true;
  while (!queue.empty()) {
    Event e = std::move(queue.front());
    queue.pop_front();
    Deliver(e);
  }
  pumping = false;
}

void PhysicsWorld::Impl::Deliver(Event& e) {
  Collider* a = e.a.Get();
  Collider* b = e.b.Get();
  switch (e.kind) {
    case Event::Kind::Enter: {
      auto it = pairs.find(e.key);
      if (it == pairs.end() || it->second.told) return;
      it->second.told = true;
      if (Going(a) || Going(b)) return;
      // Both sides hear an overlap that began, even when the first one's handler destroys one.
      TellTrigger(*a, *b, true);
      TellTrigger(*b, *a, true);
      return;
    }
    case Event::Kind::Exit:
      if (!a || !b) return;
      TellTrigger(*a, *b, false);
      TellTrigger(*b, *a, false);
      return;
    case Event::Kind::Contact:
      if (Going(a) || Going(b) || pairs.find(e.key) == pairs.end()) return;
      TellCollision(*a, e.forA);
      TellCollision(*b, e.forB);
      return;
  }
}

namespace {

template <class F>
void TellObjects(Collider& side, F&& f) {
  Object& o = side.GetObject();
  auto tell = [&](Object& obj) {
    obj.ForEachComponent([&](Component& c) {
      if (c.IsActiveAndEnabled()) f(c);
    });
  };
  tell(o);
  if (RigidBody* rb = side.AttachedRigidBody())
    if (&rb->GetObject() != &o) tell(rb->GetObject());
}

}  // namespace

void PhysicsWorld::Impl::TellTrigger(Collider& side, Collider& other, bool enter) {
  TellObjects(side, [&](Component& c) {
    if (enter) c.OnTriggerEnter(other);
    else c.OnTriggerExit(other);
  });
}

void PhysicsWorld::Impl::TellCollision(Collider& side, const Collision& collision) {
  TellObjects(side, [&](Component& c) { c.OnCollision(collision); });
}

// ---------------------------------------------------------------- queries and automation

bool PhysicsWorld::Impl::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, const RaycastOptions& o) {
  Flush();
  Vec3 dir = direction.Normalized();
  if (dir.LengthSq() == 0 || !(maxDistance > 0)) return false;
  const float len = std::min(maxDistance, 1e6f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
  const BodyRec* ignore = o.ignore ? o.ignore->rec_ : nullptr;
  RayCallback cb(from, to, o, ignore);
  world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    const Entry* e = EntryOf(cb.m_collisionObject);
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit->distance = cb.m_closestHitFraction * len;
    hit->collider = e ? ColliderOf(*e, cb.childIndex) : nullptr;
    hit->rigidBody = hit->collider ? hit->collider->AttachedRigidBody() : nullptr;
  }
  return true;
}

const Entry* PhysicsWorld::Impl::PlacedEntry(const Collider& c) {
  if (Going(&c)) return nullptr;
  const ColliderRec* r = c.rec_;
  if (!r || r->pending) return nullptr;
  if (r->own) return &r->entry;
  if (r->partOf && r->partOf->inWorld) return &r->partOf->entry;
  return nullptr;
}

bool PhysicsWorld::Impl::ForceEnter(Collider& trigger, Collider& other) {
  Flush();
  const Entry* et = PlacedEntry(trigger);
  const Entry* eo = PlacedEntry(other);
  if (!et || !eo || !trigger.IsTrigger() || et == eo) return false;
  const std::uint64_t key = PairKey(et->id, eo->id);
  if (pairs.count(key)) return false;
  const bool triggerFirst = et->id < eo->id;
  PairState ps;
  ps.ida = std::min(et->id, eo->id);
  ps.idb = std::max(et->id, eo->id);
  ps.a = Ref<Collider>(triggerFirst ? &trigger : &other);
  ps.b = Ref<Collider>(triggerFirst ? &other : &trigger);
  ps.trigger = true;
  ps.forced = true;
  ps.seen = step;
  pairs.emplace(key, ps);
  Event ev;
  ev.kind = Event::Kind::Enter;
  ev.key = key;
  ev.a = ps.a;
  ev.b = ps.b;
  queue.push_back(std::move(ev));
  Pump();
  return true;
}

bool PhysicsWorld::Impl::ForceExit(Collider& trigger, Collider& other) {
  const Entry* et = PlacedEntry(trigger);
  const Entry* eo = PlacedEntry(other);
  if (!et || !eo || !trigger.IsTrigger()) return false;
  const std::uint64_t key = PairKey(et->id, eo->id);
  if (!pairs.count(key)) return false;
  EndPairs([&](const PairState& p) { return PairKey(p.ida, p.idb) == key; });
  Pump();
  return true;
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
void PhysicsWorld::AfterSceneSwitch() { impl_->suppress = false; }

}  // namespace kr
