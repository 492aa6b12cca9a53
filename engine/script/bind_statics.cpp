// Static game state: Static.StaticVariables.mGameState reads, assigning writes. Each dot of a
// registered name ("StaticVariables.mGameState") is one step of indexing; StaticNames() lists them.
#include <lua.hpp>

#include "engine/core/engine.h"
#include "engine/script/script_session.h"
#include "engine/script/script_statics.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

// Registry name of the metatable shared by the group proxies: BindStatics creates it and PushGroup
// attaches it.
constexpr const char* kGroupMeta = "kr.StaticGroup";

// The group prefix of the proxy at idx ("" for Static itself).
std::string PrefixOf(lua_State* L, int idx) {
  lua_getfield(L, idx, "__prefix");
  // Copied into a std::string before the pop, since Lua guarantees the pointer only while the
  // value is on the stack.
  std::string p = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return p;
}

void PushGroup(lua_State* L, const std::string& prefix) {
  lua_createtable(L, 0, 1);
  lua_pushstring(L, prefix.c_str());
  // Must come before the metatable is attached: afterwards, setting this absent field would run
  // GroupNewIndex. Being a real field, it is also found by PrefixOf without running GroupIndex.
  lua_setfield(L, -2, "__prefix");
  luaL_setmetatable(L, kGroupMeta);
}

std::string FullName(lua_State* L) {
  std::string prefix = PrefixOf(L, 1);
  std::string key = luaL_checkstring(L, 2);
  // On Static itself the prefix is empty and "StaticVariables" stays as it is; on that group,
  // "mGameState" becomes "StaticVariables.mGameState".
  return prefix.empty() ? key : prefix + "." + key;
}

// Static.Class.op(args...): the accessor's name is the closure's upvalue.
int CallStaticOp(lua_State* L) {
  ScriptSession& s = ScriptSession::From(L);
  std::string name = lua_tostring(L, lua_upvalueindex(1));
  // Used without a null check because GroupIndex builds this closure only for a name that Find
  // resolved to an accessor with a call.
  const StaticAccessor* a = ScriptStatics::Global().Find(name);
  ValueList args;
  Value result;
  std::string err;
  // Operations are called with a dot, not a colon, so the first real argument is at index 1.
  if (!ReadArgs(L, 1, a->args, a->argEnums, s.GetEngine(), args, err)) s.Broken(L, name + " " + err);
  bool ok = false;
  std::string thrown;
  try {
    ok = a->call(args, result, err);
  } catch (const std::exception& e) {
    // Keeps the text beyond the handler's life, so the Lua error is raised after the catch block
    // has ended and no C++ exception passes through Lua's frames.
    thrown = e.what();
  }
  if (!thrown.empty()) s.Fail(L, name + " threw an exception: " + thrown);
  if (!ok) s.Broken(L, name + ": " + err);
  s.RaiseCallbackError(L);
  if (!a->hasResult) return 0;
  PushValue(L, result);
  return 1;
}

// Runs for each key that is not a real field of the proxy. Results are not stored in the proxy, so
// a static is read afresh on each access. An operation is tried first, then a readable value, then
// a group.
int GroupIndex(lua_State* L) {
  std::string name = FullName(L);
  const ScriptStatics& statics = ScriptStatics::Global();
  if (const StaticAccessor* a = statics.Find(name); a && a->call) {
    lua_pushstring(L, name.c_str());
    lua_pushcclosure(L, CallStaticOp, 1);
    return 1;
  }
  // An event registers only its reset; its operations make it a group.
  if (const StaticAccessor* a = statics.Find(name); a && a->get) {
    Value v;
    std::string thrown;
    try {
      v = a->get(ScriptSession::From(L).GetEngine());
    } catch (const std::exception& e) {
      thrown = e.what();
    }
    if (!thrown.empty()) ScriptSession::From(L).Fail(L, "reading static " + name + " threw an exception: " + thrown);
    PushValue(L, v, a->enumType);
    return 1;
  }
  if (statics.IsGroup(name)) {
    // A new proxy carries the longer prefix, so the next dot continues from there.
    PushGroup(L, name);
    return 1;
  }
  ScriptSession::From(L).Broken(L, "unknown static state \"" + name + "\" (StaticNames() lists them)");
}

// Lua passes the proxy, the key and the assigned value as arguments 1, 2 and 3. The value goes to
// the accessor and never into the proxy; otherwise later reads would find the field and bypass
// GroupIndex.
int GroupNewIndex(lua_State* L) {
  ScriptSession& s = ScriptSession::From(L);
  std::string name = FullName(L);
  const StaticAccessor* a = ScriptStatics::Global().Find(name);
  if (!a) s.Broken(L, "unknown static state \"" + name + "\" (StaticNames() lists them)");
  // Tested before the setter, so assigning to an operation gets the advice to call it, not the
  // read-only message.
  if (a->call) s.Broken(L, name + " is a static operation: call it, Static." + name + "(...)");
  if (!a->set) s.Broken(L, "static state " + name + " is read-only");
  // The accessor's declared kind and enum type tell ReadValue what to accept, so a wrong type is
  // refused before the setter runs.
  ValueSpec spec;
  spec.kind = a->kind;
  spec.enumType = a->enumType;
  Value v;
  std::string err;
  if (!ReadValue(L, 3, spec, s.GetEngine(), v, err)) s.Broken(L, "static " + name + ": " + err);
  // The setter can still refuse a value of the right type, and its reason goes into the message.
  if (!a->set(s.GetEngine(), v, err)) s.Broken(L, "static " + name + ": " + err);
  return 0;
}

int StaticNames(lua_State* L) {
  auto names = ScriptStatics::Global().Names();
  lua_createtable(L, int(names.size()), 0);
  for (std::size_t i = 0; i < names.size(); ++i) {
    lua_pushstring(L, names[i].c_str());
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

}  // namespace

void BindStatics(ScriptSession&, lua_State* L) {
  luaL_newmetatable(L, kGroupMeta);
  lua_pushcfunction(L, GroupIndex);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, GroupNewIndex);
  lua_setfield(L, -2, "__newindex");
  lua_pop(L, 1);
  // The metatable has to be registered by now, because PushGroup looks it up by name. The empty
  // prefix marks the root.
  PushGroup(L, "");
  lua_setglobal(L, "Static");
  lua_register(L, "StaticNames", StaticNames);
}

}  // namespace kr
