/*
 * Carries values between the Lua stack and the engine's Value, in both directions. Going out,
 * PushValue picks the Lua form from the type held in the Value: handles become userdata, vectors
 * become tables with a named metatable. Coming in, a ValueSpec built by SpecOf tells ReadValue
 * which kind to demand, and ReadArgs applies that to a whole argument list. Readers report a
 * misfit by returning false with err set, and leave the stack as they found it. OpenValueTypes has
 * to run on a state before vectors are pushed there, because the metatables are looked up by name.
 * Describe and DeepEqual print and compare what is on the stack, including handles whose object is
 * gone.
 */
#include "engine/script/script_values.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/script/script_session.h"

namespace kr {

// Copies the parts of a field's description that ReadValue consults. For a list field, kind is
// List while elem, enumType and refType describe its elements.
ValueSpec SpecOf(const FieldInfo& f) {
  ValueSpec s;
  s.kind = f.kind;
  s.elem = f.elem;
  s.enumType = f.enumType;
  s.refType = f.refType;
  return s;
}

// Returns false for ArgKind::None, with out reset to its defaults; ReadArgs then passes an empty
// Value for that argument. The enum and component types are not filled in here, since an ArgKind
// does not carry them.
bool SpecOf(ArgKind a, ValueSpec& out) {
  out = ValueSpec{};
  switch (a) {
    case ArgKind::None: return false;
    case ArgKind::Int: out.kind = FieldKind::Int; return true;
    case ArgKind::Float: out.kind = FieldKind::Float; return true;
    case ArgKind::Bool: out.kind = FieldKind::Bool; return true;
    case ArgKind::String: out.kind = FieldKind::String; return true;
    case ArgKind::Object: out.kind = FieldKind::ObjectRef; return true;
    case ArgKind::Component: out.kind = FieldKind::ComponentRef; return true;
    case ArgKind::Function: out.kind = FieldKind::Function; return true;
  }
  return false;
}

// Reads the arguments from stack slot first up to the top; first must be a positive index, as it
// is compared with lua_gettop. On success out has one Value per entry of kinds. A wrong count
// leaves out untouched, while a bad argument leaves it holding those read before it.
bool ReadArgs(lua_State* L, int first, const std::vector<ArgKind>& kinds, const std::vector<std::type_index>& enums,
              Engine& engine, ValueList& out, std::string& err) {
  // With first at 2 and the top at 4, three arguments were given. A top below first counts as
  // none.
  const int given = std::max(0, lua_gettop(L) - first + 1);
  // Object and component arguments at the end may be left off: they read as nil.
  int needed = int(kinds.size());
  while (needed > given && (kinds[needed - 1] == ArgKind::Object || kinds[needed - 1] == ArgKind::Component)) --needed;
  // For the kinds Int, Object, Component and one argument given, needed drops from 3 to 1 and the
  // call is accepted. With none given it stops at 1, because an Int may not be left off, and the
  // message reads "takes 3 (at least 1) arguments, got 0".
  if (given < needed || given > int(kinds.size())) {
    err = "takes " + std::to_string(kinds.size()) + (needed < int(kinds.size()) ? " (at least " + std::to_string(needed) + ")" : "") +
          " arguments, got " + std::to_string(given);
    return false;
  }
  out.clear();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    Value v;
    ValueSpec spec;
    if (int(i) < given && SpecOf(kinds[i], spec)) {
      // ArgKind has no kind for enumerations, so the parallel enums list overrides it and lets the
      // script pass a name. typeid(void) marks an argument that is no enumeration; the list may be
      // shorter than kinds.
      if (i < enums.size() && enums[i] != typeid(void)) {
        spec.kind = FieldKind::Enum;
        spec.enumType = enums[i];
      }
      if (!ReadValue(L, first + int(i), spec, engine, v, err)) {
        err = "argument " + std::to_string(i + 1) + ": " + err;
        return false;
      }
    }
    // An argument left off still adds an empty Value, so that positions in out keep matching those
    // in kinds.
    out.push_back(std::move(v));
  }
  return true;
}

std::string DescribeComponent(const Component& c) {
  const ComponentType* t = c.Type();
  return (t ? t->name : std::string("component")) + " on " + c.GetObject().Path();
}

// The userdata keeps a Ref and a copy of the path as it is now, so that Describe can still name
// the object after it is destroyed. Pushing the same object twice makes two userdata; Equal
// therefore compares the refs inside them. The metatable kObjectMeta must already be registered,
// or ToObjectHandle will not recognise the result.
void PushObject(lua_State* L, Object* o) {
  if (!o) {
    lua_pushnil(L);
    return;
  }
  void* mem = lua_newuserdatauv(L, sizeof(ObjectHandle), 0);
  new (mem) ObjectHandle{Ref<Object>(o), o->Path()};
  luaL_setmetatable(L, kObjectMeta);
}

// Works like PushObject, but keeps the text from DescribeComponent. The null test has to come
// first because that call dereferences c.
void PushComponent(lua_State* L, Component* c) {
  if (!c) {
    lua_pushnil(L);
    return;
  }
  void* mem = lua_newuserdatauv(L, sizeof(ComponentHandle), 0);
  new (mem) ComponentHandle{Ref<Component>(c), DescribeComponent(*c)};
  luaL_setmetatable(L, kComponentMeta);
}

// luaL_testudata gives null on a mismatch instead of raising an error, so callers can try one
// handle type after another on any value.
ObjectHandle* ToObjectHandle(lua_State* L, int idx) {
  return static_cast<ObjectHandle*>(luaL_testudata(L, idx, kObjectMeta));
}

ComponentHandle* ToComponentHandle(lua_State* L, int idx) {
  return static_cast<ComponentHandle*>(luaL_testudata(L, idx, kComponentMeta));
}

// --- vectors ---

namespace {

void SetNumber(lua_State* L, const char* k, double v) {
  lua_pushnumber(L, v);
  lua_setfield(L, -2, k);
}

// Builds an ordinary table, so scripts can read and assign v.x directly. It holds copied numbers:
// changing them changes nothing in the C++ value it came from.
void PushFields(lua_State* L, const char* meta, std::initializer_list<std::pair<const char*, double>> fs) {
  lua_createtable(L, 0, int(fs.size()));
  for (auto& [k, v] : fs) SetNumber(L, k, v);
  luaL_setmetatable(L, meta);
}

// Reads named components {x=, y=} or positional ones {1, 2}.
bool ReadFields(lua_State* L, int idx, std::initializer_list<const char*> names, float* out) {
  // The index is made absolute because the pushes below would shift a negative one.
  idx = lua_absindex(L, idx);
  if (!lua_istable(L, idx)) return false;
  int i = 0;
  for (const char* n : names) {
    lua_getfield(L, idx, n);
    // The fallback to a position is decided per component, so {3, y=5} reads as x 3 and y 5. The
    // position is that of the component, not the next unused one: {x=3, 7} fails, because y is
    // looked for at [2] and the 7 sits at [1].
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_geti(L, idx, i + 1);
    }
    int ok = 0;
    // The ok flag tells a real 0 from something that is no number. A numeric string such as "1.5"
    // converts and is accepted. On failure out may be partly written, which is why the callers
    // pass a scratch array.
    double d = lua_tonumberx(L, -1, &ok);
    lua_pop(L, 1);
    if (!ok) return false;
    out[i++] = float(d);
  }
  return true;
}

// Lua calls this when both operands are tables that are not the same table and one of them has the
// metatable, so the other may be a plain table.
int VecEq(lua_State* L) {
  lua_pushboolean(L, DeepEqual(L, 1, 2));
  return 1;
}

int VecToString(lua_State* L) {
  std::string s = Describe(L, 1);
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}

// Arithmetic on Vec2 and Vec3: a + b, a - b, -a, a * s, s * a, a / s, and the methods
// a:Length(), a:Normalized(), a:Dot(b).
bool ReadAny(lua_State* L, int idx, Vec3& out, bool& two) {
  two = false;
  if (!lua_istable(L, idx)) return false;
  // lua_getmetatable pushes nothing when the table has no metatable, so the two pops belong inside
  // this branch.
  if (lua_getmetatable(L, idx)) {
    luaL_getmetatable(L, kVec2Meta);
    two = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
  }
  // A 2D vector travels as a Vec3 with z at 0, which lets the operations below share one code
  // path. Only the Vec2 metatable marks a value as 2D: a plain {1, 2} is tried as a 3D vector and
  // fails for want of z, while a plain {1, 2, 3} passes.
  if (two) {
    Vec2 v;
    if (!ReadVec2(L, idx, v)) return false;
    out = Vec3(v.x, v.y, 0);
    return true;
  }
  return ReadVec3(L, idx, out);
}

void PushLike(lua_State* L, Vec3 v, bool two) {
  if (two) PushVec2(L, Vec2(v.x, v.y));
  else PushVec3(L, v);
}

// Lua calls the metamethod when either operand is a vector, so the number may be on the left.
// Vec2(1, 2) * 3 is computed as (3, 6, 0) and pushed back as Vec2(3, 6); 3 * Vec2(1, 2) takes the
// mirrored branch. Vec2 + Vec3, vector * vector and number / vector match no branch and raise the
// error. The number is tested by lua_type, so the string "3" is not taken as a scale.
int VecArith(lua_State* L, char op) {
  Vec3 a, b;
  bool twoA = false, twoB = false;
  bool va = ReadAny(L, 1, a, twoA), vb = ReadAny(L, 2, b, twoB);
  if ((op == '+' || op == '-') && va && vb && twoA == twoB) {
    PushLike(L, op == '+' ? a + b : a - b, twoA);
    return 1;
  }
  if (op == '*' && va && lua_type(L, 2) == LUA_TNUMBER) {
    PushLike(L, a * float(lua_tonumber(L, 2)), twoA);
    return 1;
  }
  if (op == '*' && vb && lua_type(L, 1) == LUA_TNUMBER) {
    PushLike(L, b * float(lua_tonumber(L, 1)), twoB);
    return 1;
  }
  if (op == '/' && va && lua_type(L, 2) == LUA_TNUMBER) {
    PushLike(L, a / float(lua_tonumber(L, 2)), twoA);
    return 1;
  }
  return luaL_error(L, "cannot compute %s %c %s (vectors add to vectors of their kind and scale by numbers)",
                    luaL_typename(L, 1), op, luaL_typename(L, 2));
}

int VecAdd(lua_State* L) { return VecArith(L, '+'); }
int VecSub(lua_State* L) { return VecArith(L, '-'); }
int VecMul(lua_State* L) { return VecArith(L, '*'); }
int VecDiv(lua_State* L) { return VecArith(L, '/'); }
int VecUnm(lua_State* L) {
  Vec3 a;
  bool two = false;
  if (!ReadAny(L, 1, a, two)) return luaL_error(L, "cannot negate %s", luaL_typename(L, 1));
  PushLike(L, -a, two);
  return 1;
}
int VecLength(lua_State* L) {
  Vec3 a;
  bool two = false;
  if (!ReadAny(L, 1, a, two)) return luaL_error(L, "Length of %s", luaL_typename(L, 1));
  lua_pushnumber(L, a.Length());
  return 1;
}
int VecNormalized(lua_State* L) {
  Vec3 a;
  bool two = false;
  if (!ReadAny(L, 1, a, two)) return luaL_error(L, "Normalized of %s", luaL_typename(L, 1));
  PushLike(L, a.Normalized(), two);
  return 1;
}
// The two kinds may be mixed here, since a missing z counts as 0: Vec2(1, 2):Dot(Vec3(3, 4, 5)) is
// 3 + 8 + 0 = 11.
int VecDot(lua_State* L) {
  Vec3 a, b;
  bool twoA = false, twoB = false;
  if (!ReadAny(L, 1, a, twoA) || !ReadAny(L, 2, b, twoB)) return luaL_error(L, "Dot takes two vectors");
  lua_pushnumber(L, Dot(a, b));
  return 1;
}

// In this and the other constructors an argument left off or nil takes its default, so Vec2() is
// the zero vector; a value that is no number raises a Lua error.
int NewVec2(lua_State* L) {
  PushVec2(L, Vec2(float(luaL_optnumber(L, 1, 0)), float(luaL_optnumber(L, 2, 0))));
  return 1;
}
int NewVec3(lua_State* L) {
  PushVec3(L, Vec3(float(luaL_optnumber(L, 1, 0)), float(luaL_optnumber(L, 2, 0)), float(luaL_optnumber(L, 3, 0))));
  return 1;
}
// w defaults to 1, which makes Quat() the identity rotation rather than four zeros.
int NewQuat(lua_State* L) {
  Quat q;
  q.x = float(luaL_optnumber(L, 1, 0));
  q.y = float(luaL_optnumber(L, 2, 0));
  q.z = float(luaL_optnumber(L, 3, 0));
  q.w = float(luaL_optnumber(L, 4, 1));
  PushQuat(L, q);
  return 1;
}
// The angles are converted at once and the script receives a quaternion, so the result has x, y, z
// and w, not the angles it was made from.
int NewEuler(lua_State* L) {
  PushQuat(L, Quat::Euler(Vec3(float(luaL_optnumber(L, 1, 0)), float(luaL_optnumber(L, 2, 0)),
                               float(luaL_optnumber(L, 3, 0)))));
  return 1;
}
// Alpha defaults to 1, the same value ReadColor fills in when it is left out.
int NewColor(lua_State* L) {
  Color c;
  c.r = float(luaL_optnumber(L, 1, 0));
  c.g = float(luaL_optnumber(L, 2, 0));
  c.b = float(luaL_optnumber(L, 3, 0));
  c.a = float(luaL_optnumber(L, 4, 1));
  PushColor(L, c);
  return 1;
}

}  // namespace

// Registers the metatables that PushFields and VecMetaOf find by name, then the global
// constructors. Without it, pushed vectors would be bare tables with no operators or methods.
// Running it again on the same state is harmless to the stack: luaL_newmetatable pushes the
// existing table and its entries are set anew.
void OpenValueTypes(lua_State* L) {
  for (const char* m : {kVec2Meta, kVec3Meta, kQuatMeta, kColorMeta}) {
    luaL_newmetatable(L, m);
    lua_pushcfunction(L, VecEq);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, VecToString);
    lua_setfield(L, -2, "__tostring");
    // Pointers are compared, not text, which works because m was taken from these same constants.
    if (m == kVec2Meta || m == kVec3Meta) {
      static const luaL_Reg kOps[] = {{"__add", VecAdd}, {"__sub", VecSub}, {"__mul", VecMul},
                                      {"__div", VecDiv}, {"__unm", VecUnm}, {nullptr, nullptr}};
      luaL_setfuncs(L, kOps, 0);
      static const luaL_Reg kMethods[] = {
          {"Length", VecLength}, {"Normalized", VecNormalized}, {"Dot", VecDot}, {nullptr, nullptr}};
      // Components live in the vector's own table, so v.x is found there and __index is consulted
      // just for missing keys such as Length.
      luaL_newlib(L, kMethods);
      lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
  }
  lua_register(L, "Vec2", NewVec2);
  lua_register(L, "Vec3", NewVec3);
  lua_register(L, "Quat", NewQuat);
  lua_register(L, "Euler", NewEuler);
  lua_register(L, "Color", NewColor);
}

void PushVec2(lua_State* L, Vec2 v) { PushFields(L, kVec2Meta, {{"x", v.x}, {"y", v.y}}); }
void PushVec3(lua_State* L, Vec3 v) { PushFields(L, kVec3Meta, {{"x", v.x}, {"y", v.y}, {"z", v.z}}); }
void PushQuat(lua_State* L, Quat q) { PushFields(L, kQuatMeta, {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}); }
void PushColor(lua_State* L, Color c) { PushFields(L, kColorMeta, {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}); }

// Like the other vector readers, accepts any table with the right components, whatever its
// metatable, and leaves out unchanged on failure. A Vec3 is therefore accepted here and loses its
// z.
bool ReadVec2(lua_State* L, int idx, Vec2& out) {
  float f[2];
  if (!ReadFields(L, idx, {"x", "y"}, f)) return false;
  out = Vec2(f[0], f[1]);
  return true;
}
// A Vec2 is refused here: it has neither a z nor a third element.
bool ReadVec3(lua_State* L, int idx, Vec3& out) {
  float f[3];
  if (!ReadFields(L, idx, {"x", "y", "z"}, f)) return false;
  out = Vec3(f[0], f[1], f[2]);
  return true;
}
bool ReadQuat(lua_State* L, int idx, Quat& out) {
  float f[4];
  if (!ReadFields(L, idx, {"x", "y", "z", "w"}, f)) return false;
  out.x = f[0];
  out.y = f[1];
  out.z = f[2];
  out.w = f[3];
  return true;
}
// Looks for alpha by name and at position 4 before reading. {1, 0, 0} gives alpha 1, but an alpha
// that is present and not a number fails the whole colour instead of falling back to 1.
bool ReadColor(lua_State* L, int idx, Color& out) {
  idx = lua_absindex(L, idx);
  if (!lua_istable(L, idx)) return false;
  // Alpha may be left out.
  lua_getfield(L, idx, "a");
  bool hasA = !lua_isnil(L, -1);
  lua_pop(L, 1);
  lua_geti(L, idx, 4);
  hasA = hasA || !lua_isnil(L, -1);
  lua_pop(L, 1);
  float f[4] = {0, 0, 0, 1};
  if (hasA ? !ReadFields(L, idx, {"r", "g", "b", "a"}, f) : !ReadFields(L, idx, {"r", "g", "b"}, f)) return false;
  out.r = f[0];
  out.g = f[1];
  out.b = f[2];
  out.a = f[3];
  return true;
}

// --- Value <-> Lua ---

namespace {

constexpr const char* kCallbackMeta = "kr.Callback";

// A game callback called from Lua: its arguments are plain values (nil, booleans, numbers, strings).
int CallCallback(lua_State* L) {
  // The Callback sits in a userdata that is the closure's upvalue, so it lives as long as Lua can
  // reach the function.
  auto* cb = static_cast<Callback*>(lua_touserdata(L, lua_upvalueindex(1)));
  ValueList args;
  for (int i = 1; i <= lua_gettop(L); ++i) {
    Value v;
    std::string err;
    if (!ReadPlainValue(L, i, v, err)) return luaL_error(L, "argument %d: %s", i, err.c_str());
    args.push_back(std::move(v));
  }
  (*cb)(args);
  return 0;
}

// Runs the destructor alone; the memory belongs to Lua, which frees it after the finalizer.
int DropCallback(lua_State* L) {
  static_cast<Callback*>(lua_touserdata(L, 1))->~Callback();
  return 0;
}

void PushCallback(lua_State* L, const Callback& cb) {
  new (lua_newuserdatauv(L, sizeof(Callback), 0)) Callback(cb);
  // True the first time on a state, so __gc is installed once; the metatable is pushed either way.
  // __gc must be in place before lua_setmetatable, since Lua marks an object for finalization at
  // that moment and would otherwise never destroy the Callback.
  if (luaL_newmetatable(L, kCallbackMeta)) {
    lua_pushcfunction(L, DropCallback);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
  lua_pushcclosure(L, CallCallback, 1);
}

}  // namespace

// Pushes exactly one Lua value. enumType matters for integers, alone or inside a list, and
// typeid(void) means plain numbers.
void PushValue(lua_State* L, const Value& v, std::type_index enumType) {
  const EnumInfo* en = enumType == std::type_index(typeid(void)) ? nullptr : TypeRegistry::Global().Enum(enumType);
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) lua_pushnil(L);
        else if constexpr (std::is_same_v<T, long long>) {
          // A number that has no name in the enumeration is pushed as an integer rather than lost;
          // ReadEnum takes both forms back.
          std::string name;
          if (en && en->NameOf(int(x), name)) lua_pushlstring(L, name.data(), name.size());
          else lua_pushinteger(L, x);
        } else if constexpr (std::is_same_v<T, double>) lua_pushnumber(L, x);
        else if constexpr (std::is_same_v<T, bool>) lua_pushboolean(L, x);
        else if constexpr (std::is_same_v<T, std::string>) lua_pushlstring(L, x.data(), x.size());
        else if constexpr (std::is_same_v<T, Vec2>) PushVec2(L, x);
        else if constexpr (std::is_same_v<T, Vec3>) PushVec3(L, x);
        else if constexpr (std::is_same_v<T, Quat>) PushQuat(L, x);
        else if constexpr (std::is_same_v<T, Color>) PushColor(L, x);
        else if constexpr (std::is_same_v<T, Ref<Object>>) PushObject(L, x.Get());
        else if constexpr (std::is_same_v<T, Ref<Component>>) PushComponent(L, x.Get());
        else if constexpr (std::is_same_v<T, AssetRef>) lua_pushlstring(L, x.path.data(), x.path.size());
        else if constexpr (std::is_same_v<T, ValueList>) {
          // Elements shift from index 0 to key 1. The same enumType goes down, so a list of enum
          // values arrives as a list of names.
          lua_createtable(L, int(x.size()), 0);
          for (std::size_t i = 0; i < x.size(); ++i) {
            PushValue(L, x[i], enumType);
            lua_seti(L, -2, lua_Integer(i + 1));
          }
        } else if constexpr (std::is_same_v<T, Callback>) PushCallback(L, x);
      },
      v.v);
}

namespace {

// Handles are tested first because their Lua type is just userdata. Integers and other numbers are
// told apart so that "expected an integer, got a number" makes sense.
const char* LuaKind(lua_State* L, int idx) {
  if (ToObjectHandle(L, idx)) return "an object";
  if (ToComponentHandle(L, idx)) return "a component";
  switch (lua_type(L, idx)) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return "a boolean";
    case LUA_TNUMBER: return lua_isinteger(L, idx) ? "an integer" : "a number";
    case LUA_TSTRING: return "a string";
    case LUA_TTABLE: return "a table";
    case LUA_TFUNCTION: return "a function";
    default: return luaL_typename(L, idx);
  }
}

// Always returns false, so that a reader can set err and fail in one return statement.
bool Expected(lua_State* L, int idx, const char* want, std::string& err) {
  err = std::string("expected ") + want + ", got " + LuaKind(L, idx);
  return false;
}

// An integer, or a number with no fraction.
bool ReadInteger(lua_State* L, int idx, Value& out, std::string& err) {
  // lua_isnumber alone would also accept a string like "5"; the type test rules that out. 3.0 is
  // accepted as 3, whereas 2.5 is refused, and so is NaN, which differs from its own floor.
  if (!lua_isnumber(L, idx) || lua_type(L, idx) != LUA_TNUMBER) return Expected(L, idx, "an integer", err);
  lua_Integer i;
  if (!lua_isinteger(L, idx)) {
    double d = lua_tonumber(L, idx);
    if (d != std::floor(d)) {
      err = "expected an integer, got " + Describe(L, idx);
      return false;
    }
    i = lua_Integer(d);
  } else {
    i = lua_tointeger(L, idx);
  }
  out = Value((long long)i);
  return true;
}

// An enumeration value by its name or its number.
bool ReadEnum(lua_State* L, int idx, const ValueSpec& spec, Value& out, std::string& err) {
  const EnumInfo* en = TypeRegistry::Global().Enum(spec.enumType);
  if (lua_type(L, idx) == LUA_TSTRING) {
    std::string name = lua_tostring(L, idx);
    int v = 0;
    // An enumeration that is not registered refuses every name, though integers still pass below.
    // For a registered one the message lists the names that would have been accepted.
    if (!en || !en->ValueOf(name, v)) {
      err = "\"" + name + "\" is not a value of " + (en ? en->name : std::string("the enumeration"));
      if (en) {
        err += " (";
        for (std::size_t i = 0; i < en->values.size(); ++i) err += (i ? ", " : "") + en->values[i].first;
        err += ")";
      }
      return false;
    }
    out = Value((long long)v);
    return true;
  }
  // The integer is not checked against the enumeration's values. Unlike ReadInteger, this refuses
  // a float, even a whole one such as 2.0.
  if (lua_isinteger(L, idx)) {
    out = Value((long long)lua_tointeger(L, idx));
    return true;
  }
  return Expected(L, idx, "an enum name or an integer", err);
}

// An object handle, the object of a component handle, an object's name or path, or nil.
bool ReadObjectRef(lua_State* L, int idx, Engine& engine, Value& out, std::string& err) {
  if (lua_isnil(L, idx)) {
    out = Value(Ref<Object>());
    return true;
  }
  if (auto* h = ToObjectHandle(L, idx)) {
    out = Value(h->ref);
    return true;
  }
  if (auto* h = ToComponentHandle(L, idx)) {
    // A handle to a destroyed component yields an empty ref, as nil does, not an error.
    out = Value(Ref<Object>(h->ref ? &h->ref->GetObject() : nullptr));
    return true;
  }
  if (lua_type(L, idx) == LUA_TSTRING) {
    std::string name = lua_tostring(L, idx);
    // A leading slash selects lookup by path. The lookup happens now, so the object must already
    // exist; an unknown name is an error, not an empty ref.
    Object* o = name.starts_with("/") ? engine.FindByPath(name) : engine.FindByName(name, true);
    if (!o) {
      err = "no object named " + name;
      return false;
    }
    out = Value(Ref<Object>(o));
    return true;
  }
  return Expected(L, idx, "an object, its name or path, or nil", err);
}

// A component handle, the component of the field's type on an object handle, or nil.
bool ReadComponentRef(lua_State* L, int idx, const ValueSpec& spec, Value& out, std::string& err) {
  if (lua_isnil(L, idx)) {
    out = Value(Ref<Component>());
    return true;
  }
  // The handle passes whatever its component's type is; spec.refType is used just to pick a
  // component from an object handle.
  if (auto* h = ToComponentHandle(L, idx)) {
    out = Value(h->ref);
    return true;
  }
  if (auto* h = ToObjectHandle(L, idx)) {
    const ComponentType* t = TypeRegistry::Global().Find(spec.refType);
    // An unregistered type, a destroyed object and an object without the component all end in the
    // same error, which uses the path stored in the handle.
    Component* c = h->ref && t ? h->ref->GetComponent(*t) : nullptr;
    if (!c) {
      err = "object " + h->path + " has no " + (t ? t->name : std::string("component of that type"));
      return false;
    }
    out = Value(Ref<Component>(c));
    return true;
  }
  return Expected(L, idx, "a component, an object that has one, or nil", err);
}

}  // namespace

// With no spec to go by, the Lua type decides: 2 becomes an integer Value and 2.0 a double.
// Strings are copied by length, so embedded zero bytes survive. Tables, functions and handles are
// refused.
bool ReadPlainValue(lua_State* L, int idx, Value& out, std::string& err) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL: out = Value(); return true;
    case LUA_TBOOLEAN: out = Value(bool(lua_toboolean(L, idx))); return true;
    case LUA_TNUMBER:
      if (lua_isinteger(L, idx)) out = Value((long long)lua_tointeger(L, idx));
      else out = Value(double(lua_tonumber(L, idx)));
      return true;
    case LUA_TSTRING: {
      std::size_t n;
      const char* s = lua_tolstring(L, idx, &n);
      out = Value(std::string(s, n));
      return true;
    }
    default: return Expected(L, idx, "nil, a boolean, a number or a string", err);
  }
}

// On failure out keeps its old value and err says what was expected; ReadArgs and the list case
// put the position in front of it.
bool ReadValue(lua_State* L, int idx, const ValueSpec& spec, Engine& engine, Value& out, std::string& err) {
  idx = lua_absindex(L, idx);
  switch (spec.kind) {
    case FieldKind::Int:
      return ReadInteger(L, idx, out, err);
    case FieldKind::Float:
      if (lua_type(L, idx) != LUA_TNUMBER) return Expected(L, idx, "a number", err);
      out = Value(double(lua_tonumber(L, idx)));
      return true;
    case FieldKind::Bool:
      if (!lua_isboolean(L, idx)) return Expected(L, idx, "a boolean", err);
      out = Value(bool(lua_toboolean(L, idx)));
      return true;
    case FieldKind::String:
    case FieldKind::Asset: {
      // lua_tolstring would turn a number into a string in place on the stack, so the type is
      // tested first.
      if (lua_type(L, idx) != LUA_TSTRING) return Expected(L, idx, "a string", err);
      std::size_t n;
      const char* s = lua_tolstring(L, idx, &n);
      if (spec.kind == FieldKind::Asset) out = Value(AssetRef{std::string(s, n)});
      else out = Value(std::string(s, n));
      return true;
    }
    case FieldKind::Enum:
      return ReadEnum(L, idx, spec, out, err);
    case FieldKind::Vec2: {
      Vec2 v;
      if (!ReadVec2(L, idx, v)) return Expected(L, idx, "a 2D vector {x, y}", err);
      out = Value(v);
      return true;
    }
    case FieldKind::Vec3: {
      Vec3 v;
      if (!ReadVec3(L, idx, v)) return Expected(L, idx, "a 3D vector {x, y, z}", err);
      out = Value(v);
      return true;
    }
    case FieldKind::Quat: {
      Quat q;
      if (!ReadQuat(L, idx, q)) return Expected(L, idx, "a quaternion {x, y, z, w}", err);
      out = Value(q);
      return true;
    }
    case FieldKind::Color: {
      Color c;
      if (!ReadColor(L, idx, c)) return Expected(L, idx, "a colour {r, g, b, a}", err);
      out = Value(c);
      return true;
    }
    case FieldKind::ObjectRef:
      return ReadObjectRef(L, idx, engine, out, err);
    case FieldKind::ComponentRef:
      return ReadComponentRef(L, idx, spec, out, err);
    case FieldKind::List: {
      if (!lua_istable(L, idx) || ToObjectHandle(L, idx) || ToComponentHandle(L, idx))
        return Expected(L, idx, "a list", err);
      // Elements keep the list's enumType and refType, so a list of enums accepts names and a list
      // of components accepts objects that have one.
      ValueSpec es = spec;
      es.kind = spec.elem;
      ValueList list;
      // Just the positions 1 to n are read; named keys are ignored.
      lua_Integer n = luaL_len(L, idx);
      for (lua_Integer i = 1; i <= n; ++i) {
        lua_geti(L, idx, i);
        Value e;
        bool ok = ReadValue(L, -1, es, engine, e, err);
        // Popped before the result is looked at, so that the failing path leaves the stack
        // balanced too. For {1, 2, "x"} in a list of floats, err becomes "element 3: expected a
        // number, got a string".
        lua_pop(L, 1);
        if (!ok) {
          err = "element " + std::to_string(i) + ": " + err;
          return false;
        }
        list.push_back(std::move(e));
      }
      out = Value(std::move(list));
      return true;
    }
    case FieldKind::Event:
      err = "event lists are wired by scene files, not by scripts";
      return false;
    case FieldKind::Function: {
      // nil gives an empty Value, which is how a script passes no function.
      if (lua_isnil(L, idx)) {
        out = Value();
        return true;
      }
      if (lua_type(L, idx) != LUA_TFUNCTION) return Expected(L, idx, "a function or nil", err);
      out = Value(ScriptSession::From(L).MakeCallback(L, idx));
      return true;
    }
  }
  err = "unsupported kind";
  return false;
}

// --- describe and compare ---

namespace {

// The vector metatable name of the table at idx, or null.
const char* VecMetaOf(lua_State* L, int idx) {
  // Returns one of the constants themselves, so callers may compare the result by pointer.
  if (!lua_istable(L, idx) || !lua_getmetatable(L, idx)) return nullptr;
  const char* found = nullptr;
  for (const char* m : {kVec2Meta, kVec3Meta, kQuatMeta, kColorMeta}) {
    luaL_getmetatable(L, m);
    bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 1);
    if (same) {
      found = m;
      break;
    }
  }
  lua_pop(L, 1);
  return found;
}

std::initializer_list<const char*> VecNames(const char* meta) {
  // The lists are static because an initializer_list does not own its elements: one built in the
  // return statement would refer to an array that is already gone.
  static constexpr std::initializer_list<const char*> kXy = {"x", "y"}, kXyz = {"x", "y", "z"},
                                                      kXyzw = {"x", "y", "z", "w"}, kRgba = {"r", "g", "b", "a"};
  if (meta == kVec2Meta) return kXy;
  if (meta == kVec3Meta) return kXyz;
  if (meta == kQuatMeta) return kXyzw;
  return kRgba;
}

float NumberField(lua_State* L, int idx, const char* name) {
  lua_getfield(L, idx, name);
  float f = float(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return f;
}

void DescribeInto(lua_State* L, int idx, std::string& out, int depth) {
  idx = lua_absindex(L, idx);
  // The stored path is printed, not the current one, since a destroyed object can no longer be
  // asked.
  if (auto* h = ToObjectHandle(L, idx)) {
    out += "object " + h->path + (h->ref ? "" : " (destroyed)");
    return;
  }
  if (auto* h = ToComponentHandle(L, idx)) {
    out += h->what + (h->ref ? "" : " (destroyed)");
    return;
  }
  char buf[64];
  switch (lua_type(L, idx)) {
    case LUA_TNIL: out += "nil"; return;
    case LUA_TBOOLEAN: out += lua_toboolean(L, idx) ? "true" : "false"; return;
    case LUA_TNUMBER:
      if (lua_isinteger(L, idx)) std::snprintf(buf, sizeof buf, "%lld", (long long)lua_tointeger(L, idx));
      else std::snprintf(buf, sizeof buf, "%.9g", double(lua_tonumber(L, idx)));
      // 2.0 prints as "2" and gets ".0" below. The letters in the search set leave 1e+20, inf and
      // nan as they are.
      out += buf;
      // A float that happens to be whole still reads as a float: 2.0 is not the integer 2.
      if (!lua_isinteger(L, idx) && std::string_view(buf).find_first_of(".eEna") == std::string_view::npos) out += ".0";
      return;
    case LUA_TSTRING: out += '"' + std::string(lua_tostring(L, idx)) + '"'; return;
    case LUA_TTABLE: break;
    default: out += luaL_typename(L, idx); return;
  }
  if (const char* meta = VecMetaOf(L, idx)) {
    out += meta == kColorMeta ? "rgba(" : "(";
    bool first = true;
    for (const char* n : VecNames(meta)) {
      std::snprintf(buf, sizeof buf, "%s%.6g", first ? "" : ", ", double(NumberField(L, idx, n)));
      out += buf;
      first = false;
    }
    out += ")";
    return;
  }
  // Three levels of tables are opened and the fourth is cut, so {{{{}}}} prints as {{{{...}}}}.
  // This also ends the walk through a table that contains itself.
  if (depth > 2) {
    out += "{...}";
    return;
  }
  out += "{";
  // Raw access keeps metamethods from running while a value is described. The count in shown is
  // shared by the list part and the keyed part, so at most 12 entries are printed for one table:
  // {5, a=1} gives "{5, a = 1}".
  lua_Integer n = lua_Integer(lua_rawlen(L, idx));
  int shown = 0;
  for (lua_Integer i = 1; i <= n && shown < 12; ++i, ++shown) {
    if (i > 1) out += ", ";
    lua_rawgeti(L, idx, i);
    DescribeInto(L, -1, out, depth + 1);
    lua_pop(L, 1);
  }
  if (shown < n) out += ", ...";
  lua_pushnil(L);
  while (lua_next(L, idx)) {
    bool arrayKey = lua_isinteger(L, -2) && lua_tointeger(L, -2) >= 1 && lua_tointeger(L, -2) <= n;
    if (!arrayKey) {
      // Leaving the loop early has to drop both the key and the value, which lua_next would
      // otherwise have consumed.
      if (shown >= 12) {
        out += ", ...";
        lua_pop(L, 2);
        break;
      }
      if (shown++) out += ", ";
      // lua_tostring is applied to string keys alone: on a number it would change the key in place
      // and confuse the next lua_next.
      if (lua_type(L, -2) == LUA_TSTRING) {
        out += lua_tostring(L, -2);
      } else {
        out += "[";
        DescribeInto(L, -2, out, depth + 1);
        out += "]";
      }
      out += " = ";
      DescribeInto(L, -1, out, depth + 1);
    }
    lua_pop(L, 1);
  }
  out += "}";
}

bool Equal(lua_State* L, int a, int b, int depth);

// Every key of table a is in table b with an equal value.
bool TableContains(lua_State* L, int a, int b, int depth) {
  // Indices a and b must be absolute, because the walk keeps a key and values on the stack above
  // them.
  lua_pushnil(L);
  while (lua_next(L, a)) {
    // lua_rawget replaces the key it looks up, so it gets a copy and the original stays for
    // lua_next.
    lua_pushvalue(L, -2);
    lua_rawget(L, b);
    // Entries nested deeper than the limit count as different, which also ends the comparison of
    // two separate tables that contain themselves.
    bool eq = depth < 8 && Equal(L, lua_absindex(L, -2), lua_absindex(L, -1), depth + 1);
    lua_pop(L, 2);
    if (!eq) {
      lua_pop(L, 1);
      return false;
    }
  }
  return true;
}

bool Equal(lua_State* L, int a, int b, int depth) {
  auto* oa = ToObjectHandle(L, a);
  auto* ob = ToObjectHandle(L, b);
  // Two live handles are equal when they refer to the same object. Two destroyed ones both hold an
  // empty ref, so the stored paths decide; otherwise all dead handles would be equal.
  if (oa || ob) return oa && ob && oa->ref.Get() == ob->ref.Get() && (oa->ref || oa->path == ob->path);
  auto* ca = ToComponentHandle(L, a);
  auto* cb = ToComponentHandle(L, b);
  if (ca || cb) return ca && cb && ca->ref.Get() == cb->ref.Get() && (ca->ref || ca->what == cb->what);
  if (lua_type(L, a) != lua_type(L, b)) return false;
  if (lua_type(L, a) == LUA_TNUMBER) return lua_compare(L, a, b, LUA_OPEQ);
  if (!lua_istable(L, a)) return lua_rawequal(L, a, b);
  // Vectors compare component by component, as the floats the engine stores.
  const char* ma = VecMetaOf(L, a);
  const char* mb = VecMetaOf(L, b);
  // One vector is enough to choose this comparison, so Vec2(1, 2) equals the plain table {x=1,
  // y=2}. Components are looked up by name alone here, so it does not equal {1, 2}.
  if (ma || mb) {
    const char* m = ma ? ma : mb;
    for (const char* n : VecNames(m)) {
      lua_getfield(L, a, n);
      lua_getfield(L, b, n);
      // A component set to 0.1 from C++ comes back as the float nearest 0.1, which differs from
      // Lua's double 0.1. Narrowing both sides makes them equal.
      bool ok = lua_type(L, -1) == LUA_TNUMBER && lua_type(L, -2) == LUA_TNUMBER &&
                float(lua_tonumber(L, -1)) == float(lua_tonumber(L, -2));
      lua_pop(L, 2);
      if (!ok) return false;
    }
    return true;
  }
  if (lua_rawequal(L, a, b)) return true;
  // Both directions are needed: {1} is contained in {1, 2}, but not the other way round.
  return TableContains(L, a, b, depth) && TableContains(L, b, a, depth);
}

}  // namespace

std::string Describe(lua_State* L, int idx) {
  std::string s;
  DescribeInto(L, idx, s, 0);
  return s;
}

// Makes both indices absolute before Equal starts pushing, so callers may pass negative ones.
bool DeepEqual(lua_State* L, int a, int b) { return Equal(L, lua_absindex(L, a), lua_absindex(L, b), 0); }

}  // namespace kr
