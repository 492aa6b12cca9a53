// Events: pairs of colliders that begin and end touching after a step become trigger enters and
// exits and collisions, queued and delivered to both sides in order; automation can force a trigger
// pair to begin or end.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/internal/world_impl.h"

namespace kr {

using namespace physics_internal;

namespace {

// Sorts the two ids so a pair has one key whichever side Bullet reports first: ids 7 and 3 and ids
// 3 and 7 both give 3 in the high half and 7 in the low half.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t(a) << 32) | b;
}

// Gives the velocity of the point p on the entry, as linear velocity plus angular velocity crossed
// with the arm from the centre of mass. A dynamic body uses the velocities SyncFromObjects saved
// before the simulation, because by now the solver has already changed the live ones. An entry
// that is not a body counts as at rest.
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

// A collider whose object (or an object above it) was destroyed during this frame is still there
// until the frame ends, but nothing may start for it any more: no new overlap, no contact, no
// forced enter. Its pairs end when it goes, and the side that stays is told.
bool Going(const Collider* c) {
  if (!c) return true;
  for (const Object* o = &c->GetObject(); o; o = o->Parent())
    if (o->IsDestroyed()) return true;
  return false;
}

// Calls f on the active components of the collider's object, then on those of its rigid body's
// object. The second round is skipped when both are the same object, so no component hears an
// event twice.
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

void PhysicsWorld::Impl::CollectEvents() {
  // The new step number is the stamp for this pass: pairs still holding contact points get it, and
  // the sweep below ends those without it unless they are forced.
  ++step;
  std::vector<Event> exits, enters, contacts;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    // Bullet can keep a manifold with no points while only the bounds overlap. Skipping it leaves
    // the pair unstamped, so it ends.
    if (np == 0) continue;
    const Entry* e0 = EntryOf(m->getBody0());
    const Entry* e1 = EntryOf(m->getBody1());
    if (!e0 || !e1) continue;
    // Pairs are keyed by entry, not by collider, so a compound body touching something with
    // several parts still makes a single pair.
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
    // Side a is the one with the smaller id, whatever Bullet's order. With ids 9 and 4, swap is
    // true and a is c1, the collider of id 4.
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
    // Adds one point to both reports, with the normal and the two colliders turned round for side
    // 1. Colliders are looked up per point, since different parts of a compound may touch.
    auto add = [&](const btManifoldPoint& pt) {
      Vec3 mid = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
      Collider* t0 = ColliderOf(*e0, pt.m_index0);
      Collider* t1 = ColliderOf(*e1, pt.m_index1);
      for0.contacts.push_back({mid, normal, pt.getDistance(), t0, t1});
      for1.contacts.push_back({mid, -normal, pt.getDistance(), t1, t0});
    };
    // The point that began the pair goes first in both lists, and it is also where the relative
    // velocity is measured.
    add(fp);
    for (int p = 0; p < np; ++p)
      if (p != first) add(m->getContactPoint(p));
    const btVector3 at = (fp.getPositionWorldOnA() + fp.getPositionWorldOnB()) * 0.5f;
    const Vec3 v0 = VelocityAt(*e0, at), v1 = VelocityAt(*e1, at);
    for0.collider = c1;
    for0.rigidBody = BodyOfEntry(*e1);
    for0.other = for0.rigidBody ? &for0.rigidBody->GetObject() : &c1->GetObject();
    // Each side gets its own velocity minus the other's: 10 against 4 along one axis gives 6 for
    // side 0 and -6 for side 1.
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
    // Contact pairs end silently. A trigger pair gets an exit only if its enter was taken up by
    // Deliver.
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

// Delivers until the queue is empty. A call from inside a handler returns at once and leaves its
// events to the outer loop, so events never nest.
void PhysicsWorld::Impl::Pump() {
  if (pumping) return;
  pumping = true;
  while (!queue.empty()) {
    // The event is moved out and popped before delivery, because handlers may add to the queue
    // while it is being told.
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
      // The pair may have ended while its enter was waiting, and told keeps one pair from being
      // entered twice.
      if (it == pairs.end() || it->second.told) return;
      it->second.told = true;
      if (Going(a) || Going(b)) return;
      // Both sides hear an overlap that began, even when the first one's handler destroys one.
      TellTrigger(*a, *b, true);
      TellTrigger(*b, *a, true);
      return;
    }
    case Event::Kind::Exit:
      // Unlike an enter, an exit still goes to a side marked destroyed, as long as both colliders
      // exist.
      if (!a || !b) return;
      TellTrigger(*a, *b, false);
      TellTrigger(*b, *a, false);
      return;
    case Event::Kind::Contact:
      // An earlier handler may have ended the pair, in which case the queued collision is dropped.
      if (Going(a) || Going(b) || pairs.find(e.key) == pairs.end()) return;
      TellCollision(*a, e.forA);
      TellCollision(*b, e.forB);
      return;
  }
}

void PhysicsWorld::Impl::TellTrigger(Collider& side, Collider& other, bool enter) {
  TellObjects(side, [&](Component& c) {
    if (enter) c.OnTriggerEnter(other);
    else c.OnTriggerExit(other);
  });
}

void PhysicsWorld::Impl::TellCollision(Collider& side, const Collision& collision) {
  TellObjects(side, [&](Component& c) { c.OnCollision(collision); });
}

// Finds the entry that stands for a collider in the world: its own if it has its own Bullet
// object, otherwise that of the body whose compound it belongs to. Null means it is going, pending
// or not placed.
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
  // Two parts of one body share an entry, so equal pointers mean a body would be paired with
  // itself.
  if (!et || !eo || !trigger.IsTrigger() || et == eo) return false;
  const std::uint64_t key = PairKey(et->id, eo->id);
  // Because keys belong to entries, this also refuses when another collider of the same body
  // already holds the pair.
  if (pairs.count(key)) return false;
  const bool triggerFirst = et->id < eo->id;
  PairState ps;
  ps.ida = std::min(et->id, eo->id);
  ps.idb = std::max(et->id, eo->id);
  ps.a = Ref<Collider>(triggerFirst ? &trigger : &other);
  ps.b = Ref<Collider>(triggerFirst ? &other : &trigger);
  ps.trigger = true;
  // Without this flag the next CollectEvents would end the pair, as Bullet need not have any
  // contact for it.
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
  // The key is rebuilt from the stored ids, so this ends the pair whether ForceEnter or
  // CollectEvents made it.
  EndPairs([&](const PairState& p) { return PairKey(p.ida, p.idb) == key; });
  Pump();
  return true;
}

}  // namespace kr
