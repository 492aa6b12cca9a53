// The preference store: Pref, PrefInt, PrefFloat, PrefString, HasPref, SetPref, SetPrefFloat,
// DeletePref, DeleteAllPrefs, PrefKeys, CheckPref.
#include <lua.hpp>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

// Looks the store up again on each call through the session's current engine, so no reference is
// kept between calls. The dereference after the check relies on Broken not returning.
Prefs& Store(lua_State* L) {
  Prefs* p = ScriptSession::From(L).GetEngine().GetService<Prefs>();
  if (!p) ScriptSession::From(L).Broken(L, "this run has no preference store");
  return *p;
}

// Pushes the value the key holds, in its own type, or nil.
void PushPref(lua_State* L, const Prefs& p, const std::string& key) {
  // The Lua subtype follows the stored kind: an Int becomes a Lua integer and a Float a Lua float.
  // CheckPref depends on this to tell 1 from 1.0.
  switch (p.KindOf(key)) {
    case PrefKind::None: lua_pushnil(L); break;
    case PrefKind::Int: lua_pushinteger(L, p.GetInt(key)); break;
    case PrefKind::Float: lua_pushnumber(L, p.GetFloat(key)); break;
    case PrefKind::String: {
      std::string s = p.GetString(key);
      // The length is passed explicitly, so a string with a zero byte inside is pushed whole.
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
  }
}

int Pref(lua_State* L) {
  std::string key = luaL_checkstring(L, 1);
  PushPref(L, Store(L), key);
  // The default applies only when the key holds nothing, and it is returned as given, whatever its
  // type. With no default the nil from PushPref stays on top as the result.
  if (lua_isnil(L, -1) && !lua_isnoneornil(L, 2)) lua_pushvalue(L, 2);
  return 1;
}

int PrefInt(lua_State* L) {
  // A missing or nil second argument gives a default of 0; the store, not this function, decides
  // when the default is used.
  lua_pushinteger(L, Store(L).GetInt(luaL_checkstring(L, 1), int(luaL_optinteger(L, 2, 0))));
  return 1;
}
int PrefFloat(lua_State* L) {
  // The default is narrowed to float before the store sees it, so 0.1 goes in as about
  // 0.100000001.
  lua_pushnumber(L, Store(L).GetFloat(luaL_checkstring(L, 1), float(luaL_optnumber(L, 2, 0))));
  return 1;
}
int PrefString(lua_State* L) {
  std::string s = Store(L).GetString(luaL_checkstring(L, 1), luaL_optstring(L, 2, ""));
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}
int HasPref(lua_State* L) {
  lua_pushboolean(L, Store(L).HasKey(luaL_checkstring(L, 1)));
  return 1;
}

// SetPref(key, value): an integer, a number (stored as a float) or a string.
int SetPref(lua_State* L) {
  std::string key = luaL_checkstring(L, 1);
  Prefs& p = Store(L);
  // The Lua type picks the stored kind without converting: 1 is stored as an int, 1.0 as a float
  // and "1" as a string.
  if (lua_type(L, 2) == LUA_TNUMBER && lua_isinteger(L, 2)) {
    lua_Integer v = lua_tointeger(L, 2);
    // Checked on the 64-bit value before the cast: 2147483647 passes, while 2147483648 is refused
    // instead of being narrowed to some other int.
    if (v < INT32_MIN || v > INT32_MAX)
      ScriptSession::From(L).Broken(L, "SetPref(\"" + key + "\"): " + std::to_string(v) + " does not fit an int");
    p.SetInt(key, int(v));
  } else if (lua_type(L, 2) == LUA_TNUMBER) {
    p.SetFloat(key, float(lua_tonumber(L, 2)));
  } else if (lua_type(L, 2) == LUA_TSTRING) {
    p.SetString(key, lua_tostring(L, 2));
  } else {
    ScriptSession::From(L).Broken(L, "SetPref(\"" + key + "\") takes an integer, a number or a string, got " +
                                         Describe(L, 2) + " (flags are the strings \"true\" and \"false\")");
  }
  return 0;
}

// Forces the float kind even for a whole number: SetPrefFloat("k", 2) stores a float, where
// SetPref("k", 2) stores an int.
int SetPrefFloat(lua_State* L) {
  Store(L).SetFloat(luaL_checkstring(L, 1), float(luaL_checknumber(L, 2)));
  return 0;
}

int DeletePref(lua_State* L) {
  Store(L).DeleteKey(luaL_checkstring(L, 1));
  return 0;
}

int DeleteAllPrefs(lua_State* L) {
  Store(L).DeleteAll();
  return 0;
}

int PrefKeys(lua_State* L) {
  auto keys = Store(L).Keys();
  lua_createtable(L, int(keys.size()), 0);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    lua_pushstring(L, keys[i].c_str());
    // Lua lists start at 1, so keys[0] lands at index 1. lua_seti pops the string, which leaves
    // the table on top for the next round and for the return.
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

// CheckPref(key, expected): the key holds exactly this value (and type).
int CheckPref(lua_State* L) {
  std::string key = luaL_checkstring(L, 1);
  // Counting arguments separates a forgotten value from an explicit nil: CheckPref("k", nil) is a
  // valid check that the key is absent.
  if (lua_gettop(L) < 2) ScriptSession::From(L).Broken(L, "CheckPref needs a key and a value");
  PushPref(L, Store(L), key);
  // The stored value is on top of the stack and the expected one at index 2. The second condition
  // compares number subtypes, so an expected 1 does not match a stored 1.0 even if DeepEqual takes
  // them as equal.
  if (!DeepEqual(L, -1, 2) || (lua_type(L, 2) == LUA_TNUMBER && lua_isinteger(L, 2) != lua_isinteger(L, -1)))
    ScriptSession::From(L).Fail(L, "CheckPref failed: preference \"" + key + "\": expected " + Describe(L, 2) +
                                       ", got " + Describe(L, -1));
  // Reached only when the comparison held, because Fail does not return.
  ScriptSession::From(L).CountCheck();
  return 0;
}

}  // namespace

void BindPrefs(ScriptSession&, lua_State* L) {
  static const luaL_Reg kFns[] = {{"Pref", Pref},           {"PrefInt", PrefInt},
                                  {"PrefFloat", PrefFloat}, {"PrefString", PrefString},
                                  {"HasPref", HasPref},     {"SetPref", SetPref},
                                  {"SetPrefFloat", SetPrefFloat}, {"DeletePref", DeletePref},
                                  {"DeleteAllPrefs", DeleteAllPrefs}, {"PrefKeys", PrefKeys},
                                  {"CheckPref", CheckPref}, {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  // luaL_setfuncs leaves the globals table on the stack, so it is popped here to keep the stack
  // balanced.
  lua_pop(L, 1);
}

}  // namespace kr
