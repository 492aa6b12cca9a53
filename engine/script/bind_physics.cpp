// Physics events on demand: EnterTrigger, LeaveTrigger, Collide. A script makes the game see a
// trigger crossing or a crash without steering a car there.
#include <lua.hpp>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

ScriptSession& S(lua_State* L) { return ScriptSession::From(L); }

PhysicsWorld& World(lua_State* L) {
  auto* w = S(L).GetEngine().GetService<PhysicsWorld>();
  if (!w) S(L).Broken(L, "this run has no physics world");
  return *w;
}

// The collider meant by the argument: a collider handle, or an object (its own collider, then its
// children's; a trigger when `wantTrigger`). A name or path is looked up like Find.
Collider& ColliderArg(lua_State* L, int idx, bool wantTrigger, const char* role) {
  Object* o = nullptr;
  if (auto* c = ToComponentHandle(L, idx)) {
    if (!c->ref) S(L).Fail(L, c->what + " was destroyed");
    if (auto* col = dynamic_cast<Collider*>(c->ref.Get())) return *col;
    o = &c->ref->GetObject();
  } else if (auto* h = ToObjectHandle(L, idx)) {
    o = h->ref.Get();
    if (!o) S(L).Fail(L, "object " + h->path + " was destroyed");
  } else if (lua_type(L, idx) == LUA_TSTRING) {
    std::string n = lua_tostring(L, idx);
    Engine& e = S(L).GetEngine();
    o = n.starts_with("/") ? e.FindByPath(n) : e.FindByName(n, true);
    if (!o) S(L).Fail(L, std::string("no object named \"") + n + "\" for the " + role);
  } else {
    S(L).Broken(L, std::string("the ") + role + " is an object, its name or path, or a collider; got " + Describe(L, idx));
  }
  for (Collider* c : o->GetComponentsInChildren<Collider>(true))
    if (!wantTrigger || c->IsTrigger()) return *c;
  S(L).Fail(L, "object " + o->Path() + " has no " + (wantTrigger ? "trigger collider" : "collider") + " for the " + role);
}

std::string Why(const Collider& trigger, const Collider& other, bool enter) {
  if (!trigger.IsTrigger()) return trigger.GetObject().Path() + " is not a trigger";
  if (!trigger.InWorld()) return trigger.GetObject().Path() + " is not in the physics world (inactive, or no step ran yet)";
  if (!other.InWorld()) return other.GetObject().Path() + " is not in the physics world (inactive, or no step ran yet)";
  return enter ? other.GetObject().Path() + " is already inside" : other.GetObject().Path() + " is not inside";
}

int Trigger(lua_State* L, bool enter) {
  PhysicsWorld& w = World(L);
  Collider& trigger = ColliderArg(L, 1, true, "trigger");
  Collider& other = ColliderArg(L, 2, false, "collider that crosses it");
  bool ok = enter ? w.ForceTriggerEnter(trigger, other) : w.ForceTriggerExit(trigger, other);
  if (!ok)
    S(L).Fail(L, std::string(enter ? "EnterTrigger" : "LeaveTrigger") + ": " + Why(trigger, other, enter));
  return 0;
}

// EnterTrigger(trigger, other) / LeaveTrigger(trigger, other): both sides are told at once, as
// after a physics step; the overlap holds until LeaveTrigger or either side leaves the world.
int EnterTrigger(lua_State* L) { return Trigger(L, true); }
int LeaveTrigger(lua_State* L) { return Trigger(L, false); }

// The components that hear about a collider's contacts: its object's, and its body's object's.
template <class F>
void TellSide(Collider& side, F&& f) {
  auto tell = [&](Object& obj) {
    obj.ForEachComponent([&](Component& c) {
      if (c.IsActiveAndEnabled()) f(c);
    });
  };
  tell(side.GetObject());
  if (RigidBody* rb = side.AttachedRigidBody())
    if (&rb->GetObject() != &side.GetObject()) tell(rb->GetObject());
}

Collision CollisionFor(Collider& self, Collider& other, Vec3 point, Vec3 normal, Vec3 relativeVelocity) {
  Collision c;
  c.rigidBody = other.AttachedRigidBody();
  c.other = c.rigidBody ? &c.rigidBody->GetObject() : &other.GetObject();
  c.collider = &other;
  ContactPoint p;
  p.point = point;
  p.normal = normal;
  p.thisCollider = &self;
  p.otherCollider = &other;
  c.contacts.push_back(p);
  c.relativeVelocity = relativeVelocity;
  return c;
}

// Collide(a, b, {point = Vec3(..), velocity = Vec3(..)}): a new contact between a and b at `point`
// (default: midway between them) with a's velocity relative to b (default: zero), told to both
// sides as the physics world tells a contact. Normals point from the other side towards each side.
int Collide(lua_State* L) {
  Collider& a = ColliderArg(L, 1, false, "first body");
  Collider& b = ColliderArg(L, 2, false, "second body");
  Vec3 pa = a.GetObject().Position(), pb = b.GetObject().Position();
  Vec3 point = (pa + pb) * 0.5f, velocity;
  if (!lua_isnoneornil(L, 3)) {
    luaL_checktype(L, 3, LUA_TTABLE);
    lua_getfield(L, 3, "point");
    if (!lua_isnil(L, -1) && !ReadVec3(L, -1, point)) S(L).Broken(L, "Collide: point is a 3D vector, got " + Describe(L, -1));
    lua_getfield(L, 3, "velocity");
    if (!lua_isnil(L, -1) && !ReadVec3(L, -1, velocity))
      S(L).Broken(L, "Collide: velocity is a 3D vector, got " + Describe(L, -1));
    lua_pop(L, 2);
  }
  Vec3 normal = (pa - pb).Normalized();
  if (normal.LengthSq() == 0) normal = Vec3::Up();
  Ref<Collider> ra(&a), rb(&b);
  Collision forA = CollisionFor(a, b, point, normal, velocity);
  Collision forB = CollisionFor(b, a, point, -normal, -velocity);
  TellSide(a, [&](Component& c) { c.OnCollision(forA); });
  // A handler on the first side may have destroyed the second.
  if (rb && ra) TellSide(b, [&](Component& c) { c.OnCollision(forB); });
  return 0;
}

}  // namespace

void BindPhysics(ScriptSession&, lua_State* L) {
  static const luaL_Reg kFns[] = {{"EnterTrigger", EnterTrigger}, {"LeaveTrigger", LeaveTrigger},
                                  {"Collide", Collide}, {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
