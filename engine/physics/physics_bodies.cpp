// Placement: colliders and bodies join the world at the next flush, a body gathers the colliders
// below it into one compound shape, and changes to a body or collider rebuild what they touch.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/internal/world_impl.h"

namespace kr {

using namespace physics_internal;

namespace {

// q and -q are the same rotation, so |w| is compared with 1. The squared length limit 1e-12 allows
// an offset of about a micrometre.
bool IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

// Bullet damps by a fraction per second, v *= (1 - d)^dt; designers think of drag as a rate, v *= e^(-drag dt).
float DampingFromDrag(float drag) { return 1.0f - std::exp(-std::max(0.0f, drag)); }

}  // namespace

// Only records and queues the collider; PlacePending puts it in the world. Records live on the
// heap, so the raw pointers in rec_ and the queues stay valid when the colliders vector grows or
// is reordered.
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
  // The cache holds weak pointers, so a mesh tree dies with its last collider. Sweeping after the
  // record is gone catches the one it may have been holding.
  for (auto it = meshCache.begin(); it != meshCache.end();)
    it = it->second.expired() ? meshCache.erase(it) : std::next(it);
  // Exits were only queued above. They go out last, when the lists are consistent again, since a
  // handler may change the world.
  Pump();
}

// Undoes either form of placement and leaves the record marked pending, but does not queue it: a
// caller that wants it placed again must push it to pendingColliders. With tellExits false its
// pairs vanish without an exit event.
void PhysicsWorld::Impl::UnplaceCollider(ColliderRec& r, bool tellExits) {
  if (r.partOf) {
    BodyRec& b = *r.partOf;
    const std::uint32_t id = b.entry.id;
    Collider* c = r.collider;
    // A part shares its body's id with the sibling parts, so the pair must also name this
    // collider.
    auto pred = [&](const PairState& p) { return (p.ida == id || p.idb == id) && (p.a == c || p.b == c); };
    if (tellExits) EndPairs(pred);
    else
      for (auto it = pairs.begin(); it != pairs.end();) it = pred(it->second) ? pairs.erase(it) : std::next(it);
    // Erased in order rather than swapped out: the first valid part gives the body its friction
    // and bounciness.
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
    // The last entry fills the gap and takes over its index. If this record is itself the last,
    // the final -1 still wins.
    if (r.staticIndex >= 0) {
      ColliderRec* last = statics.back();
      statics[std::size_t(r.staticIndex)] = last;
      last->staticIndex = r.staticIndex;
      statics.pop_back();
      r.staticIndex = -1;
    }
  }
  // Dropped only after the collision object is gone, because that object keeps a plain pointer to
  // the shape.
  r.shape = {};
  r.shapeValid = false;
  r.pending = true;
}

// A solid collider below a body becomes a part of its compound. Anything else gets a collision
// object of its own: a trigger that follows the body, or a static that follows its object's
// transform.
void PhysicsWorld::Impl::PlaceCollider(ColliderRec& r) {
  Collider& c = *r.collider;
  r.pending = false;
  if (!c.IsActiveAndEnabled()) return;
  BodyRec* owner = OwnerOf(c);
  Object& o = c.GetObject();
  if (!c.IsTrigger() && owner) {
    // No shape is built yet. Marking the body dirty lets several new parts share one rebuild at
    // the end of the pass.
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
    // Kinematic because it is moved along with the body, and without contact response so that it
    // reports overlaps but pushes nothing.
    r.own->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    r.own->setActivationState(DISABLE_DEACTIVATION);
    btTransform frame = BodyFrame(*owner);
    // Kept relative to the centre-of-mass frame, so the trigger's world pose is the body's frame
    // times this.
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

// Creates the Bullet body around an empty compound but does not add it to the world. MarkDirty at
// the end leads to RebuildBody, which fills in the shape and mass and then adds it.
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
  // A velocity set before placement is used up by a dynamic body; a kinematic one keeps the flag.
  rb.velocity_pending_ = rb.kinematic_ && rb.velocity_pending_;

  // Colliders below that were placed before this body existed now belong to it.
  std::function<void(Object&, bool)> claim = [&](Object& node, bool isRoot) {
    // A nested body with a record keeps its own subtree, so the walk stops there.
    if (!isRoot)
      if (RigidBody* other = node.GetComponent<RigidBody>(); other && other->rec_) return;
    for (Collider* c : node.GetComponents<Collider>()) {
      ColliderRec* r = c->rec_;
      // Pending colliders will look up their owner anyway, and those already tied to this body
      // need no move.
      if (!r || r->pending || r->partOf == &b || (r->own && r->entry.body == &b)) continue;
      UnplaceCollider(*r, true);
      pendingColliders.push_back(r);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) claim(*node.Child(i), false);
  };
  claim(o, true);
  MarkDirty(b);
}

// Builds the compound afresh from the parts. The body leaves the world first and returns at the
// end, so the world never holds it with a half-changed shape or mass.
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
    // A part without a usable shape stays in parts but gets no child. With A, B, C and a bad B,
    // children holds A at 0 and C at 1, matching the compound's indices.
    if (!BuildShape(*p, dynamic)) continue;
    p->local = inv * ColliderFrame(*p->collider);
    p->childIndex = int(b.children.size());
    compound->addChildShape(p->local, p->shape.shape);
    b.children.push_back(p);
  }
  btCollisionShape* use = compound.get();
  // A lone part at the body's own frame needs no compound around it, so its shape is used
  // directly.
  if (b.children.size() == 1 && IsIdentity(b.children.front()->local)) use = b.children.front()->shape.shape;
  // Must come before the old compound is replaced, as the body still points at it.
  b.bt->setCollisionShape(use);
  b.compound = std::move(compound);
  b.shapeInUse = use;
  for (ColliderRec* t : b.triggers) t->local = inv * ColliderFrame(*t->collider);
  b.bt->setWorldTransform(frame);
  b.bt->setInterpolationWorldTransform(frame);
  b.version = o.TransformVersion();
  // Needs children and shapeInUse already updated: inertia, swept radius and material are derived
  // from them.
  ApplyBodySettings(b);
  if (dynamic) {
    b.bt->setLinearVelocity(lin);
    b.bt->setAngularVelocity(ang);
  }
  AddToWorld(b.bt.get(), b.entry);
  b.inWorld = true;
  b.shapeDirty = false;
  // Rigs whose chassis had no placed body until now can attach, as the body is in the world at
  // this point.
  for (RigRec* r : rigs)
    if (!r->attached && r->chassis.Get() == &rb) r->Attach(b);
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b) {
  RigidBody& rb = *b.body;
  btRigidBody& bt = *b.bt;
  const bool kinematic = rb.kinematic_;
  b.entry.dynamic = !kinematic;
  // Both mode bits are cleared so that a body can switch between kinematic and dynamic.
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
    // Zero inertia would make Bullet treat the body as unable to rotate. The fallback is that of a
    // solid sphere of radius 1 m: a mass of 10 gives 4 on each axis.
    if (inertia.fuzzyZero()) inertia = btVector3(1, 1, 1) * (0.4f * mass);
    bt.setMassProps(mass, inertia);
    bt.setCollisionFlags(flags);
    // Forced, because plain setActivationState does not leave DISABLE_DEACTIVATION, which a
    // formerly kinematic body still has.
    bt.forceActivationState(ACTIVE_TAG);
    bt.setDeactivationTime(0);
  }
  bt.updateInertiaTensor();
  if (rb.use_gravity_) {
    bt.setFlags(bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(ToBt(gravity));
  } else {
    // Without this flag Bullet would give the body the world's gravity again when it is added.
    bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(btVector3(0, 0, 0));
  }
  bt.setDamping(DampingFromDrag(rb.drag_), DampingFromDrag(rb.angular_drag_));
  // Bits 1, 2, 4 freeze movement along x, y, z and bits 8, 16, 32 rotation about them. A value of
  // 21 (1 + 4 + 16) gives linear factor (0, 1, 0) and angular factor (1, 0, 1).
  const unsigned f = rb.freeze_;
  bt.setLinearFactor(btVector3(f & 1u ? 0 : 1, f & 2u ? 0 : 1, f & 4u ? 0 : 1));
  bt.setAngularFactor(btVector3(f & 8u ? 0 : 1, f & 16u ? 0 : 1, f & 32u ? 0 : 1));
  if (rb.continuous_ && !b.children.empty()) {
    btVector3 mn, mx;
    b.shapeInUse->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 half = (mx - mn) * 0.5f;
    // Bounds of 0.4 x 1 x 2 m have a smallest half extent of 0.2, so motion beyond 0.1 m in a step
    // is swept with a 0.1 m sphere. The 0.05 floor keeps flat shapes from getting a zero
    // threshold, which would turn sweeping off.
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
  // Iterates over a copy, since Detach may take the rig off the body's list.
  std::vector<RigRec*> attachedRigs = b->rigs;
  for (RigRec* r : attachedRigs) r->Detach();
  if (b->pending) {
    SwapRemove(pendingBodies, b);
  } else {
    const std::uint32_t id = b->entry.id;
    EndPairs([&](const PairState& p) { return p.ida == id || p.idb == id; });
    if (b->inWorld) RemoveFromWorld(b->bt.get());
    b->inWorld = false;
    // The pairs ended above include those of the parts, and the body is going away, so parts are
    // reset directly instead of through UnplaceCollider, which would rebuild the body each time.
    // They are queued to be placed anew.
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
    // Copied because UnplaceCollider erases from b->triggers.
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
  // A pending body needs nothing here: PlaceBody and the rebuild after it read the current
  // settings.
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
  // Taken out of the world before BuildShape replaces the shape it points at.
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
  // Works from how the collider was placed, not from its flag, which may already have changed.
  // Queuing it again lets PlaceCollider choose the new form.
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
    // Goes through the body because the first child's material counts for the whole of it.
    ApplyBodySettings(*r->partOf);
  }
}

void PhysicsWorld::Impl::Flush() {
  PlacePending();
  Pump();
}

void PhysicsWorld::Impl::PlacePending() {
  // Bodies go first so that colliders find their owner, and dirty bodies last so that each gathers
  // its new parts in one rebuild. Each list is swapped out before its loop because placing can
  // queue more; the guard stops after 16 rounds.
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
      // A body rebuilt directly since it was queued is already up to date and is skipped.
      if (b->shapeDirty) RebuildBody(*b);
    }
  }
}

}  // namespace kr
