// Conversions between Lua values and kr::Value, object and component handles, and the describe
// and compare rules the checks use. Internal to engine/script.
//
// In Lua: integers and numbers are Lua numbers, vectors are tables {x, y, z} (a Vec2 {x, y}, a Quat
// {x, y, z, w}, a Color {r, g, b, a}) that compare by value, enum values are their names, object and
// component references are handles that read as nil-safe userdata and compare by identity.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

struct lua_State;

namespace kr {

class Object;
class Component;
class Engine;

// What a Lua value is read as.
struct ValueSpec {
  FieldKind kind = FieldKind::Int;
  FieldKind elem = FieldKind::Int;          // for lists
  std::type_index enumType = typeid(void);  // for enums (and lists of them)
  std::type_index refType = typeid(void);   // component type of a component reference
};
ValueSpec SpecOf(const FieldInfo& f);
// An operation argument; false for ArgKind::None.
bool SpecOf(ArgKind a, ValueSpec& out);
// The arguments of an operation of `kinds` (enum-valued ones named by `enums`) from the Lua stack,
// from index `first` to the top, into `out` in order. Object and component arguments left off at
// the end read as nil. False with `err` ("argument 2: expected ...") when they do not fit.
bool ReadArgs(lua_State* L, int first, const std::vector<ArgKind>& kinds, const std::vector<std::type_index>& enums,
              Engine& engine, ValueList& out, std::string& err);

struct ObjectHandle {
  Ref<Object> ref;
  std::string path;  // where it was, for messages once it is destroyed
};
struct ComponentHandle {
  Ref<Component> ref;
  std::string what;  // "GameManager on /Game/Manager"
};

inline constexpr const char* kObjectMeta = "kr.Object";
inline constexpr const char* kComponentMeta = "kr.Component";
inline constexpr const char* kVec2Meta = "kr.Vec2";
inline constexpr const char* kVec3Meta = "kr.Vec3";
inline constexpr const char* kQuatMeta = "kr.Quat";
inline constexpr const char* kColorMeta = "kr.Color";

// Creates the vector metatables and the Vec2/Vec3/Quat/Color constructors. The handle metatables
// are made by BindObjects (their lookups need the session).
void OpenValueTypes(lua_State* L);

void PushObject(lua_State* L, Object* o);        // nil for null
void PushComponent(lua_State* L, Component* c);  // nil for null
ObjectHandle* ToObjectHandle(lua_State* L, int idx);        // null when not an object handle
ComponentHandle* ToComponentHandle(lua_State* L, int idx);  // null when not a component handle
std::string DescribeComponent(const Component& c);

void PushVec2(lua_State* L, Vec2 v);
void PushVec3(lua_State* L, Vec3 v);
void PushQuat(lua_State* L, Quat q);
void PushColor(lua_State* L, Color c);
bool ReadVec2(lua_State* L, int idx, Vec2& out);
bool ReadVec3(lua_State* L, int idx, Vec3& out);
bool ReadQuat(lua_State* L, int idx, Quat& out);
bool ReadColor(lua_State* L, int idx, Color& out);

// Pushes `v`; an integer is pushed as the name of `enumType` when it has one.
void PushValue(lua_State* L, const Value& v, std::type_index enumType = typeid(void));
// Reads the value at `idx` as `spec` says. Object references also accept a name or path (looked up
// in `engine`), component references an object handle (its component of the referenced type).
bool ReadValue(lua_State* L, int idx, const ValueSpec& spec, Engine& engine, Value& out, std::string& err);
// A Lua value without a declared kind (settings): nil, bool, integer, number or string.
bool ReadPlainValue(lua_State* L, int idx, Value& out, std::string& err);

// Short form for messages: 3, 2.5, "text", (1, 2, 3), object /A/B, {1, 2}.
std::string Describe(lua_State* L, int idx);
// Equality as the checks see it: numbers by value (1 == 1.0), vectors and handles by their __eq,
// plain tables by their contents.
bool DeepEqual(lua_State* L, int a, int b);

}  // namespace kr
