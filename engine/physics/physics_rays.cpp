// Rays: the closest hit along a ray under the caller's layer, trigger and ignored-body rules, with an
// exact test for boxes, and the collider a hit refers to.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/physics/internal/world_impl.h"

namespace kr {

using namespace physics_internal;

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

}  // namespace kr
