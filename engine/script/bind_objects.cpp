// Objects and components: Find, TryFind, FindWithTag, FindAllWithTag, FindComponent,
// TryFindComponent, FindAllComponents, Roots, Tree, and the object and component handles.
//
// A component handle reaches every registered field and operation by its own name:
//   local gm = FindComponent("GameManager")
//   gm.playerHealth = 3          -- writes the field through the type registry
//   gm:OnButtonClick("Retry")    -- calls the operation
// Registered names come first; the handle's own members (Object, TypeName, Enabled, ...) are
// reached when no field or operation has that name.
#include <lua.hpp>

#include <cstring>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

// Shorthand for the session behind this Lua state. The helpers below count on its Broken and Fail
// not returning, because they dereference the checked pointer right after.
ScriptSession& S(lua_State* L) { return ScriptSession::From(L); }

// The live object of the handle at idx; fails when the object was destroyed.
Object& LiveObject(lua_State* L, int idx) {
  // A value that is no object handle is reported through Broken, a handle whose object is gone
  // through Fail.
  ObjectHandle* h = ToObjectHandle(L, idx);
  if (!h) S(L).Broken(L, "expected an object, got " + Describe(L, idx));
  Object* o = h->ref.Get();
  // An object already marked destroyed counts as gone even while the reference still resolves, so
  // a script cannot go on using it through this helper. The message uses the path kept in the
  // handle, since the object may no longer be there to ask.
  if (!o || o->IsDestroyed()) S(L).Fail(L, "object " + h->path + " was destroyed");
  return *o;
}

// The hint about ':' covers a common slip: gm.Op(x) puts x in slot 1, where the component is
// expected, while gm:Op(x) puts gm there.
Component& LiveComponent(lua_State* L, int idx) {
  ComponentHandle* h = ToComponentHandle(L, idx);
  if (!h) S(L).Broken(L, "expected a component, got " + Describe(L, idx) + " (call operations with ':')");
  Component* c = h->ref.Get();
  if (!c) S(L).Fail(L, h->what + " was destroyed");
  return *c;
}

// Resolves a type by its registered name and fails on an unknown one, so a misspelt type is an
// error even in the Try functions, which tolerate only a missing component.
const ComponentType& TypeNamed(lua_State* L, const std::string& name) {
  const ComponentType* t = TypeRegistry::Global().Find(name);
  if (!t) S(L).Broken(L, "unknown component type \"" + name + "\"");
  return *t;
}

// Missing and nil give the default. Anything else follows Lua truth, so 0 counts as true and only
// false itself gives false.
bool OptBool(lua_State* L, int idx, bool def) { return lua_isnoneornil(L, idx) ? def : lua_toboolean(L, idx); }

// A leading "/" marks a path. The caller's includeInactive is ignored for paths, with true passed
// instead, so Find("/A/B") and Find("/A/B", true) do the same search; the flag matters for plain
// names only.
Object* Lookup(Engine& e, const std::string& nameOrPath, bool includeInactive) {
  if (nameOrPath.starts_with("/")) return e.FindByPath(nameOrPath, true);
  return e.FindByName(nameOrPath, includeInactive);
}

// --- lookups ---

int Find(lua_State* L) {
  std::string n = luaL_checkstring(L, 1);
  bool inactive = OptBool(L, 2, false);
  Object* o = Lookup(S(L).GetEngine(), n, inactive);
  // The message follows the search that was made: a plain name without the flag gives "no active
  // object named ...", a path gives "at" in place of "named".
  if (!o)
    S(L).Fail(L, std::string("no ") + (inactive ? "" : "active ") + "object " + (n.starts_with("/") ? "at " : "named ") +
                     "\"" + n + "\" in scene \"" + S(L).GetEngine().CurrentSceneName() + "\"");
  PushObject(L, o);
  return 1;
}

// Same search as Find, but a miss passes null to PushObject instead of failing the script.
int TryFind(lua_State* L) {
  PushObject(L, Lookup(S(L).GetEngine(), luaL_checkstring(L, 1), OptBool(L, 2, false)));
  return 1;
}

int FindWithTag(lua_State* L) {
  std::string tag = luaL_checkstring(L, 1);
  Object* o = S(L).GetEngine().FindWithTag(tag);
  if (!o) S(L).Fail(L, "no active object tagged \"" + tag + "\"");
  PushObject(L, o);
  return 1;
}

int FindAllWithTag(lua_State* L) {
  auto all = S(L).GetEngine().FindAllWithTag(luaL_checkstring(L, 1));
  lua_createtable(L, int(all.size()), 0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    PushObject(L, all[i]);
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

// Walks the subtree depth first, an object before its children and the children in index order.
// Callers that take the first match rely on this order.
void CollectComponents(Object& o, const ComponentType& t, bool inactive, std::vector<Component*>& out) {
  // Returning here drops the whole subtree. That loses nothing in an active-only search, since a
  // child of an inactive object is not active in the hierarchy either. Whether a component itself
  // is enabled is not looked at.
  if (o.IsDestroyed() || (!inactive && !o.ActiveInHierarchy())) return;
  o.ForEachComponent([&](Component& c) {
    // A type registered without an isInstance test matches nothing.
    if (t.isInstance && t.isInstance(c)) out.push_back(&c);
  });
  for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectComponents(*o.Child(i), t, inactive, out);
}

std::vector<Component*> AllComponents(Engine& e, const ComponentType& t, bool inactive) {
  std::vector<Component*> out;
  for (std::size_t i = 0; i < e.RootCount(); ++i) CollectComponents(*e.Root(i), t, inactive, out);
  return out;
}

// Takes the first match in tree order, so with several matches an earlier root wins over a later
// one, and a parent over its children. The full list is gathered even though only its front is
// used.
int FindComponent(lua_State* L) {
  const ComponentType& t = TypeNamed(L, luaL_checkstring(L, 1));
  bool inactive = OptBool(L, 2, false);
  auto all = AllComponents(S(L).GetEngine(), t, inactive);
  if (all.empty())
    S(L).Fail(L, "no " + std::string(inactive ? "" : "active ") + t.name + " in scene \"" +
                     S(L).GetEngine().CurrentSceneName() + "\"");
  PushComponent(L, all.front());
  return 1;
}

int TryFindComponent(lua_State* L) {
  const ComponentType& t = TypeNamed(L, luaL_checkstring(L, 1));
  auto all = AllComponents(S(L).GetEngine(), t, OptBool(L, 2, false));
  // The empty check must come first, as front() on an empty vector is undefined.
  PushComponent(L, all.empty() ? nullptr : all.front());
  return 1;
}

int FindAllComponents(lua_State* L) {
  const ComponentType& t = TypeNamed(L, luaL_checkstring(L, 1));
  auto all = AllComponents(S(L).GetEngine(), t, OptBool(L, 2, false));
  lua_createtable(L, int(all.size()), 0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    PushComponent(L, all[i]);
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

// Instantiate(templatePath, {position =, rotation =, parent =}) -> the new object. The template
// is a content path ("templates/...") or a file beside the script.
int Instantiate(lua_State* L) {
  ScriptSession& s = S(L);
  std::string path = luaL_checkstring(L, 1);
  Engine& e = s.GetEngine();
  // Content wins over a file beside the script when both have the path. The fallback is turned
  // into an absolute path, so it no longer depends on the working directory.
  if (!e.Content().Exists(path)) {
    std::string beside = s.ScriptDir() + "/" + path;
    if (!std::filesystem::exists(beside)) s.Broken(L, "Instantiate: no template " + path + " in the content or beside the script");
    path = std::filesystem::absolute(beside).string();
  }
  Vec3 position;
  Quat rotation;
  Object* parent = nullptr;
  // Records whether position or rotation was given, which picks the Instantiate overload below.
  // Without either, the engine gets no placement at all, instead of the default values of these
  // two variables.
  bool placed = false;
  if (lua_istable(L, 2)) {
    // The three option fields stay on the stack until the single lua_pop(L, 3) after the last one,
    // so a further option must raise that count too.
    lua_getfield(L, 2, "position");
    if (!lua_isnil(L, -1)) {
      if (!ReadVec3(L, -1, position)) s.Broken(L, "Instantiate: position must be a Vec3");
      placed = true;
    }
    lua_getfield(L, 2, "rotation");
    if (!lua_isnil(L, -1)) {
      if (!ReadQuat(L, -1, rotation)) s.Broken(L, "Instantiate: rotation must be a Quat");
      placed = true;
    }
    lua_getfield(L, 2, "parent");
    // Passes the absolute index of the top slot, which keeps naming the same value if something is
    // pushed above it. A destroyed parent fails in LiveObject before anything is created.
    if (!lua_isnil(L, -1)) parent = &LiveObject(L, lua_gettop(L));
    lua_pop(L, 3);
  } else if (!lua_isnoneornil(L, 2)) {
    // Nil or nothing is accepted as "no options"; any other value that is not a table is refused.
    s.Broken(L, "Instantiate: options must be a table {position =, rotation =, parent =}");
  }
  Object* o = placed ? e.Instantiate(path, position, rotation, parent) : e.Instantiate(path, parent);
  if (!o) s.Fail(L, "Instantiate: template " + path + " did not load (see the log)");
  PushObject(L, o);
  return 1;
}

int Roots(lua_State* L) {
  Engine& e = S(L).GetEngine();
  lua_createtable(L, int(e.RootCount()), 0);
  int n = 0;
  for (std::size_t i = 0; i < e.RootCount(); ++i)
    if (!e.Root(i)->IsDestroyed()) {
      PushObject(L, e.Root(i));
      // Counting separately from i keeps the list free of holes: with three roots and the middle
      // one destroyed, the others get 1 and 2. The size given to lua_createtable is only a hint,
      // so the unused slot does no harm.
      lua_seti(L, -2, ++n);
    }
  return 1;
}

// Writes one line per object and then recurses into its children. An inactive child "Wheel" at
// depth 1 with components A and B gives two spaces and then "Wheel (inactive) [A, B]". A destroyed
// object is left out along with everything below it.
void TreeOf(const Object& o, int depth, std::string& out) {
  if (o.IsDestroyed()) return;
  out.append(std::size_t(depth) * 2, ' ');
  out += o.Name();
  if (!o.ActiveSelf()) out += " (inactive)";
  std::string comps;
  for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
    const ComponentType* t = o.ComponentAt(i)->Type();
    // A component without a registered type still shows up, as "?".
    comps += (comps.empty() ? "" : ", ") + (t ? t->name : std::string("?"));
  }
  if (!comps.empty()) out += " [" + comps + "]";
  out += "\n";
  for (std::size_t i = 0; i < o.ChildCount(); ++i) TreeOf(*o.Child(i), depth + 1, out);
}

// With no argument or nil, every root is printed one after another at depth 0; with a handle, only
// that object's subtree, again starting at depth 0.
int Tree(lua_State* L) {
  std::string out;
  if (lua_isnoneornil(L, 1)) {
    Engine& e = S(L).GetEngine();
    for (std::size_t i = 0; i < e.RootCount(); ++i) TreeOf(*e.Root(i), 0, out);
  } else {
    TreeOf(LiveObject(L, 1), 0, out);
  }
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

// --- object handles ---

int ObjChild(lua_State* L) {
  Object& o = LiveObject(L, 1);
  std::string path = luaL_checkstring(L, 2);
  Object* c = o.Find(path);
  if (!c) S(L).Fail(L, "object " + o.Path() + " has no child \"" + path + "\"");
  PushObject(L, c);
  return 1;
}

int ObjTryChild(lua_State* L) {
  Object& o = LiveObject(L, 1);
  PushObject(L, o.Find(luaL_checkstring(L, 2)));
  return 1;
}

int ObjChildren(lua_State* L) {
  Object& o = LiveObject(L, 1);
  lua_createtable(L, int(o.ChildCount()), 0);
  int n = 0;
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (!o.Child(i)->IsDestroyed()) {
      PushObject(L, o.Child(i));
      lua_seti(L, -2, ++n);
    }
  return 1;
}

// An unknown type name fails in TypeNamed, but a missing component does not: the null goes on to
// PushComponent. The shorthand obj.TypeName in ObjIndex fails in that case.
int ObjComponent(lua_State* L) {
  Object& o = LiveObject(L, 1);
  PushComponent(L, o.GetComponent(TypeNamed(L, luaL_checkstring(L, 2))));
  return 1;
}

int ObjComponents(lua_State* L) {
  Object& o = LiveObject(L, 1);
  lua_newtable(L);
  int n = 0;
  o.ForEachComponent([&](Component& c) {
    PushComponent(L, &c);
    lua_seti(L, -2, ++n);
  });
  return 1;
}

// obj:AddComponent(type) -> the new component (its OnCreate and OnActivate run as in a scene).
int ObjAddComponent(lua_State* L) {
  Object& o = LiveObject(L, 1);
  PushComponent(L, o.AddComponent(TypeNamed(L, luaL_checkstring(L, 2))));
  return 1;
}

// obj:Destroy(delaySeconds): destroys it at the end of the frame (or after the game delay).
int ObjDestroy(lua_State* L) {
  Object& o = LiveObject(L, 1);
  double delay = luaL_optnumber(L, 2, 0);
  // Written as a negated comparison so that NaN is refused along with negative delays: every
  // comparison with NaN is false.
  if (!(delay >= 0)) S(L).Broken(L, "Destroy needs a delay >= 0");
  S(L).GetEngine().Destroy(&o, delay);
  return 0;
}

// Does not go through LiveObject, since a dead object has to give false here instead of an error.
// A value that is no object handle gives false too.
int ObjExists(lua_State* L) {
  ObjectHandle* h = ToObjectHandle(L, 1);
  lua_pushboolean(L, h && h->ref && !h->ref->IsDestroyed());
  return 1;
}

// Resolves obj.key in a fixed order: methods, then properties, then component types. A component
// type that shares its name with a property or method can therefore be reached only through
// Component("...").
int ObjIndex(lua_State* L) {
  ObjectHandle* h = ToObjectHandle(L, 1);
  std::string key = luaL_checkstring(L, 2);
  // Methods first: they work on destroyed objects too (Exists).
  static const luaL_Reg kMethods[] = {{"Child", ObjChild},           {"TryChild", ObjTryChild},
                                      {"Children", ObjChildren},     {"Component", ObjComponent},
                                      {"Components", ObjComponents}, {"Exists", ObjExists},
                                      {"AddComponent", ObjAddComponent}, {"Destroy", ObjDestroy},
                                      {nullptr, nullptr}};
  // The loop stops at the null name that ends the table, so new methods go before that entry.
  for (const luaL_Reg* m = kMethods; m->name; ++m)
    if (key == m->name) {
      lua_pushcfunction(L, m->func);
      return 1;
    }
  // From here on the object must be alive. This also proves h is not null, which the error message
  // in the last branch relies on.
  Object& o = LiveObject(L, 1);
  if (key == "Name") lua_pushstring(L, o.Name().c_str());
  else if (key == "Path") lua_pushstring(L, o.Path().c_str());
  else if (key == "Tag") lua_pushstring(L, o.Tag().c_str());
  else if (key == "Layer") lua_pushinteger(L, o.Layer());
  else if (key == "Active") lua_pushboolean(L, o.ActiveSelf());
  else if (key == "ActiveInHierarchy") lua_pushboolean(L, o.ActiveInHierarchy());
  else if (key == "Position") PushVec3(L, o.Position());
  else if (key == "LocalPosition") PushVec3(L, o.LocalPosition());
  else if (key == "EulerAngles") PushVec3(L, o.EulerAngles());
  else if (key == "LocalEulerAngles") PushVec3(L, o.LocalEulerAngles());
  else if (key == "Rotation") PushQuat(L, o.Rotation());
  else if (key == "LocalScale") PushVec3(L, o.LocalScale());
  else if (key == "Parent") PushObject(L, o.Parent());
  else if (key == "ChildCount") lua_pushinteger(L, lua_Integer(o.ChildCount()));
  else if (const ComponentType* t = TypeRegistry::Global().Find(key)) {
    Component* c = o.GetComponent(*t);
    if (!c) S(L).Fail(L, "object " + o.Path() + " has no " + key);
    PushComponent(L, c);
  } else {
    S(L).Broken(L, "unknown member \"" + key + "\" of object " + h->path +
                       " (neither an object property nor a component type)");
  }
  return 1;
}

// Handles obj.key = value, with the value in slot 3. Fewer keys can be written than read: Path,
// Layer, Parent, ChildCount and ActiveInHierarchy, for example, end in the last branch.
int ObjNewIndex(lua_State* L) {
  Object& o = LiveObject(L, 1);
  std::string key = luaL_checkstring(L, 2);
  // Reads slot 3 as a vector only when a branch calls it, so a string assigned to Name never meets
  // this check.
  auto vec = [&](const char* what) {
    Vec3 v;
    if (!ReadVec3(L, 3, v)) S(L).Broken(L, key + " of object " + o.Path() + " takes " + what + ", got " + Describe(L, 3));
    return v;
  };
  if (key == "Active") {
    // Insists on a real boolean. By Lua truth, obj.Active = 0 would otherwise switch the object
    // on.
    luaL_checktype(L, 3, LUA_TBOOLEAN);
    o.SetActive(lua_toboolean(L, 3));
  } else if (key == "Name") o.SetName(luaL_checkstring(L, 3));
  else if (key == "Tag") o.SetTag(luaL_checkstring(L, 3));
  else if (key == "Position") o.SetPosition(vec("a 3D vector"));
  else if (key == "LocalPosition") o.SetLocalPosition(vec("a 3D vector"));
  else if (key == "EulerAngles") o.SetEulerAngles(vec("Euler degrees"));
  else if (key == "LocalEulerAngles") o.SetLocalEulerAngles(vec("Euler degrees"));
  else if (key == "LocalScale") o.SetLocalScale(vec("a 3D vector"));
  else if (key == "Rotation") {
    Quat q;
    if (!ReadQuat(L, 3, q)) S(L).Broken(L, "Rotation of object " + o.Path() + " takes a quaternion, got " + Describe(L, 3));
    o.SetRotation(q);
  } else {
    S(L).Broken(L, "cannot set \"" + key + "\" of object " + o.Path() + " (not a writable object property)");
  }
  return 0;
}

// Serves both handle types. Lua calls __eq only for two userdata, or two tables, that are not
// already the same value, so it decides when two separate handles count as equal.
int ObjEq(lua_State* L) {
  lua_pushboolean(L, DeepEqual(L, 1, 2));
  return 1;
}

int ObjToString(lua_State* L) {
  std::string s = Describe(L, 1);
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}

// Lua frees the memory of a userdata but knows nothing of C++ destructors, so the handle's
// destructor is run here from __gc. H must be the type that was built in the userdata, hence one
// instance for each metatable.
template <class H>
int Collect(lua_State* L) {
  static_cast<H*>(lua_touserdata(L, 1))->~H();
  return 0;
}

// --- component handles ---

int CallOp(lua_State* L) {
  // The closure made in CompIndex carries only the operation's name. The operation is looked up
  // again on the component passed in slot 1, so a function taken from one component and called
  // with another uses the other's type.
  const char* opName = lua_tostring(L, lua_upvalueindex(1));
  Component& c = LiveComponent(L, 1);
  const ComponentType* t = c.Type();
  const OpInfo* op = t ? TypeRegistry::Global().FindOp(*t, opName) : nullptr;
  if (!op) S(L).Broken(L, std::string("unknown operation ") + opName);
  Value arg, result;
  std::string err;
  ValueSpec spec;
  // Builds the reading rule for argument i. An entry other than typeid(void) in argEnums turns it
  // into an enum of that type; the size check allows argEnums to be shorter than args.
  auto specFor = [&](std::size_t i, ValueSpec& out) {
    if (!SpecOf(op->args[i], out)) return false;
    if (i < op->argEnums.size() && op->argEnums[i] != typeid(void)) {
      out.kind = FieldKind::Enum;
      out.enumType = op->argEnums[i];
    }
    return true;
  };
  if (op->args.size() > 1) {
    // Several arguments travel as one list.
    ValueList list;
    // Script arguments start at slot 2, because slot 1 holds the component.
    if (!ReadArgs(L, 2, op->args, op->argEnums, S(L).GetEngine(), list, err))
      S(L).Broken(L, t->name + "." + op->name + " " + err);
    arg = Value(std::move(list));
  } else if (!op->args.empty() && specFor(0, spec)) {
    // Counts slots and not values, so an explicit nil is an argument: gm:Op(nil) passes this check
    // and is judged by ReadValue. By the same count, an operation without arguments refuses even a
    // nil.
    if (lua_gettop(L) < 2)
      S(L).Broken(L, t->name + "." + op->name + " takes an argument (" + ArgKindName(op->arg) + ")");
    if (!ReadValue(L, 2, spec, S(L).GetEngine(), arg, err)) S(L).Broken(L, t->name + "." + op->name + ": " + err);
  } else if (lua_gettop(L) > 1) {
    S(L).Broken(L, t->name + "." + op->name + " takes no argument, got " + Describe(L, 2));
  }
  bool ok = false;
  std::string thrown;
  // The message is copied out and Fail is called after the handler has ended, so the script error
  // is not raised from within the catch block. An exception with an empty message leaves ok false
  // and is caught by the check on ok.
  try {
    ok = op->call(c, arg, result, err);
  } catch (const std::exception& e) {
    thrown = e.what();
  }
  if (!thrown.empty()) S(L).Fail(L, t->name + "." + op->name + " threw an exception: " + thrown);
  if (!ok) S(L).Broken(L, t->name + "." + op->name + ": " + err);
  // A callback the operation ran at once may have failed.
  S(L).RaiseCallbackError(L);
  if (!op->hasResult) return 0;
  PushValue(L, result);
  return 1;
}

int CompIndex(lua_State* L) {
  ComponentHandle* h = ToComponentHandle(L, 1);
  std::string key = luaL_checkstring(L, 2);
  // Tested before LiveComponent, which would fail on a component that is gone. It also comes ahead
  // of the registry, so a registered field named Exists is not reachable this way.
  if (key == "Exists") {
    lua_pushboolean(L, h->ref.Get() != nullptr);
    return 1;
  }
  Component& c = LiveComponent(L, 1);
  const ComponentType* t = c.Type();
  if (t) {
    if (const FieldInfo* f = TypeRegistry::Global().FindField(*t, key)) {
      Value v;
      std::string thrown;
      try {
        v = f->get(c);
      } catch (const std::exception& e) {
        thrown = e.what();
      }
      if (!thrown.empty()) S(L).Fail(L, "reading " + t->name + "." + key + " threw an exception: " + thrown);
      PushValue(L, v, f->enumType);
      return 1;
    }
    // Reading an operation does not run it. The script gets a closure with the name as its
    // upvalue, and CallOp does the work once it is called.
    if (const OpInfo* op = TypeRegistry::Global().FindOp(*t, key)) {
      lua_pushstring(L, op->name.c_str());
      lua_pushcclosure(L, CallOp, 1);
      return 1;
    }
  }
  if (key == "Object") PushObject(L, &c.GetObject());
  else if (key == "TypeName") lua_pushstring(L, t ? t->name.c_str() : "");
  else if (key == "Enabled") lua_pushboolean(L, c.Enabled());
  else if (key == "ActiveAndEnabled") lua_pushboolean(L, c.IsActiveAndEnabled());
  else if (key == "Fields" || key == "Operations") {
    lua_newtable(L);
    int n = 0;
    // Goes from the component's own type up through its bases, so its own names come first and
    // inherited ones after. A name registered at two levels is listed twice. Without a type the
    // loop does not run and the list is empty.
    for (const ComponentType* x = t; x; x = TypeRegistry::Global().Base(*x)) {
      if (key == "Fields")
        for (auto& f : x->fields) {
          lua_pushstring(L, f.name.c_str());
          lua_seti(L, -2, ++n);
        }
      else
        for (auto& o : x->ops) {
          lua_pushstring(L, o.name.c_str());
          lua_seti(L, -2, ++n);
        }
    }
  } else {
    S(L).Broken(L, "unknown field or operation \"" + key + "\" of " + (t ? t->name : std::string("this component")) +
                       " (Fields and Operations list them)");
  }
  return 1;
}

// Registered fields win over the handle's own Enabled, the same order as in CompIndex. Enabled is
// the only member of the handle itself that can be written.
int CompNewIndex(lua_State* L) {
  Component& c = LiveComponent(L, 1);
  std::string key = luaL_checkstring(L, 2);
  const ComponentType* t = c.Type();
  const FieldInfo* f = t ? TypeRegistry::Global().FindField(*t, key) : nullptr;
  if (!f) {
    if (key == "Enabled") {
      luaL_checktype(L, 3, LUA_TBOOLEAN);
      c.SetEnabled(lua_toboolean(L, 3));
      return 0;
    }
    S(L).Broken(L, "unknown field \"" + key + "\" of " + (t ? t->name : std::string("this component")));
  }
  Value v;
  std::string err;
  // The value is converted by the field's own spec before the setter runs, so a value of the wrong
  // kind never reaches the component.
  if (!ReadValue(L, 3, SpecOf(*f), S(L).GetEngine(), v, err)) S(L).Broken(L, t->name + "." + key + ": " + err);
  bool ok = false;
  std::string thrown;
  try {
    ok = f->set(c, v, err);
  } catch (const std::exception& e) {
    thrown = e.what();
  }
  if (!thrown.empty()) S(L).Fail(L, "writing " + t->name + "." + key + " threw an exception: " + thrown);
  // The setter may still turn down a value that converted well; its reason arrives in err.
  if (!ok) S(L).Broken(L, t->name + "." + key + ": " + err);
  return 0;
}

// Both handle types share __eq and __tostring and differ in the other three entries. Each setfield
// pops the function it stores, and the last pop removes the metatable, which stays in the registry
// under its name.
void MakeMeta(lua_State* L, const char* name, lua_CFunction index, lua_CFunction newindex, lua_CFunction gc) {
  luaL_newmetatable(L, name);
  lua_pushcfunction(L, index);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, newindex);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, ObjEq);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, ObjToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, gc);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
}

}  // namespace

// Each metatable is paired with the Collect instance for its own handle type; swapping them would
// run the wrong destructor on collection. The lookup functions then go into the globals table,
// while the handle methods are reached only through __index.
void BindObjects(ScriptSession&, lua_State* L) {
  MakeMeta(L, kObjectMeta, ObjIndex, ObjNewIndex, Collect<ObjectHandle>);
  MakeMeta(L, kComponentMeta, CompIndex, CompNewIndex, Collect<ComponentHandle>);
  static const luaL_Reg kFns[] = {{"Find", Find},
                                  {"TryFind", TryFind},
                                  {"FindWithTag", FindWithTag},
                                  {"FindAllWithTag", FindAllWithTag},
                                  {"FindComponent", FindComponent},
                                  {"TryFindComponent", TryFindComponent},
                                  {"FindAllComponents", FindAllComponents},
                                  {"Roots", Roots},
                                  {"Instantiate", Instantiate},
                                  {"Tree", Tree},
                                  {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
