// Network reachability as the game reads it: SetReachability, Reachability, GoOffline, GoOnline.
// While it is "none" every web request fails with "offline". The choice holds for every launch of
// the run and is taken back when the script ends.
#include <lua.hpp>

#include <new>
#include <optional>

#include "engine/core/engine.h"
#include "engine/net/net.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

struct HeldReachability {
  bool set = false;  // false: leave the service as the app configured it
  std::optional<Reachability> value;
};

HeldReachability& Held(lua_State* L) { return *static_cast<HeldReachability*>(lua_touserdata(L, lua_upvalueindex(1))); }

Net& TheNet(lua_State* L) {
  Net* n = ScriptSession::From(L).GetEngine().GetService<Net>();
  if (!n) ScriptSession::From(L).Broken(L, "this run has no network service");
  return *n;
}

void Set(lua_State* L, std::optional<Reachability> r) {
  Net& n = TheNet(L);
  Held(L) = {true, r};
  n.SetReachabilityOverride(r);
}

// SetReachability("none" | "lan" | "carrier" | "auto"); "auto" reads the network interfaces again.
int SetReachability(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  if (name == "auto") {
    Set(L, std::nullopt);
    return 0;
  }
  auto r = ParseReachability(name);
  if (!r) ScriptSession::From(L).Broken(L, "unknown reachability \"" + name + "\" (none, lan, carrier, auto)");
  Set(L, r);
  return 0;
}

int GoOffline(lua_State* L) {
  Set(L, Reachability::None);
  return 0;
}

int GoOnline(lua_State* L) {
  Set(L, Reachability::LocalArea);
  return 0;
}

int GetReachability(lua_State* L) {
  lua_pushstring(L, ReachabilityName(TheNet(L).GetReachability()));
  return 1;
}

}  // namespace

void BindNet(ScriptSession& s, lua_State* L) {
  auto* held = static_cast<HeldReachability*>(lua_newuserdatauv(L, sizeof(HeldReachability), 0));
  new (held) HeldReachability{};
  int slot = lua_gettop(L);
  lua_pushvalue(L, slot);
  lua_setfield(L, LUA_REGISTRYINDEX, "kr.HeldReachability");
  s.Hold(
      [held](Engine& e) {
        if (Net* n = e.GetService<Net>(); n && held->set) n->SetReachabilityOverride(held->value);
      },
      [held](Engine& e) {
        if (Net* n = e.GetService<Net>(); n && held->set) n->SetReachabilityOverride(std::nullopt);
      });
  static const luaL_Reg kFns[] = {{"SetReachability", SetReachability}, {"GoOffline", GoOffline},
                                  {"GoOnline", GoOnline}, {"Reachability", GetReachability},
                                  {nullptr, nullptr}};
  lua_pushglobaltable(L);
  lua_pushvalue(L, slot);
  luaL_setfuncs(L, kFns, 1);
  lua_settop(L, slot - 1);
}

}  // namespace kr
