// The device side: SetOpenedFromNotification, OpenedFromNotification, OpenedLinks, HostCalls,
// ClearHostRecords, ScreenSleepAllowed, ScheduledNotifications, ScheduleNotification,
// ShownNotifications.
#include <lua.hpp>

#include <new>
#include <optional>

#include "engine/core/engine.h"
#include "engine/host/host.h"
#include "engine/host/notification_scheduler.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

ScriptSession& S(lua_State* L) { return ScriptSession::From(L); }

// Looks the service up on each call, because a launch can replace the engine and a kept pointer
// would go stale. A run without the service is Broken before the dereference.
Host& TheHost(lua_State* L) {
  Host* h = S(L).GetEngine().GetService<Host>();
  if (!h) S(L).Broken(L, "this run has no host service");
  return *h;
}

// Same guard for the scheduler. The callback in BindHost looks it up separately because a missing
// scheduler is no error there.
NotificationScheduler& Scheduler(lua_State* L) {
  auto* n = S(L).GetEngine().GetService<NotificationScheduler>();
  if (!n) S(L).Broken(L, "this run has no notification scheduler");
  return *n;
}

// `set` separates "the script asked for nothing" from "the script asked for nil": data is empty in
// both cases, but only the second is applied to a later engine.
struct HeldOpenedFrom {
  bool set = false;
  std::optional<std::string> data;
};

// SetOpenedFromNotification("Reward") or (nil): the callback data the app reports it was opened
// from. A launch is when the game reads it, so set it before Launch().
int SetOpenedFromNotification(lua_State* L) {
  // Upvalue 1 is the userdata made in BindHost, the same object its callback reads, so a change
  // here is seen at the next launch.
  auto& held = *static_cast<HeldOpenedFrom*>(lua_touserdata(L, lua_upvalueindex(1)));
  held.set = true;
  held.data = lua_isnoneornil(L, 1) ? std::nullopt : std::optional<std::string>(luaL_checkstring(L, 1));
  // The engine running now gets the value as well, so OpenedFromNotification can be asked before
  // any new launch.
  Scheduler(L).SetOpenedFrom(held.data);
  return 0;
}

int OpenedFromNotification(lua_State* L) {
  const auto& d = Scheduler(L).OpenedFrom();
  if (d) lua_pushstring(L, d->c_str());
  else lua_pushnil(L);
  return 1;
}

// Leaves one table on top of the stack. C++ index i is stored at i + 1, so an empty vector gives
// an empty table.
void PushStrings(lua_State* L, const std::vector<std::string>& v) {
  lua_createtable(L, int(v.size()), 0);
  for (std::size_t i = 0; i < v.size(); ++i) {
    lua_pushstring(L, v[i].c_str());
    lua_seti(L, -2, lua_Integer(i + 1));
  }
}

int OpenedLinks(lua_State* L) {
  PushStrings(L, TheHost(L).OpenedLinks());
  return 1;
}

// HostCalls() -> {{target = "activity", method = "moveTaskToBack", argument = "true"}, ...}
int HostCalls(lua_State* L) {
  const auto& calls = TheHost(L).Calls();
  lua_createtable(L, int(calls.size()), 0);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    lua_createtable(L, 0, 3);
    lua_pushstring(L, calls[i].target.c_str());
    lua_setfield(L, -2, "target");
    lua_pushstring(L, calls[i].method.c_str());
    lua_setfield(L, -2, "method");
    lua_pushstring(L, calls[i].argument.c_str());
    lua_setfield(L, -2, "argument");
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

int ClearHostRecords(lua_State* L) {
  TheHost(L).ClearRecords();
  return 0;
}

int ScreenSleepAllowed(lua_State* L) {
  lua_pushboolean(L, TheHost(L).ScreenSleepAllowed());
  return 1;
}

// Shared by ScheduledNotifications and ShownNotifications, so both lists have entries of the same
// shape.
void PushNotifications(lua_State* L, const std::vector<ScheduledNotification>& list) {
  lua_createtable(L, int(list.size()), 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& n = list[i];
    lua_createtable(L, 0, 6);
    lua_pushinteger(L, n.notification.id);
    lua_setfield(L, -2, "id");
    lua_pushstring(L, n.notification.title.c_str());
    lua_setfield(L, -2, "title");
    lua_pushstring(L, n.notification.message.c_str());
    lua_setfield(L, -2, "message");
    lua_pushstring(L, n.notification.data.c_str());
    lua_setfield(L, -2, "data");
    lua_pushinteger(L, n.fireAt);
    lua_setfield(L, -2, "fireAt");
    // The delay that was asked for, not the time still left: scheduled at 940 to fire at 1000
    // gives 60, however late the script looks.
    lua_pushinteger(L, n.fireAt - n.scheduledAt);
    lua_setfield(L, -2, "delay");
    lua_seti(L, -2, lua_Integer(i + 1));
  }
}

// ScheduledNotifications() -> {{id=, title=, message=, data=, fireAt= (Unix s), delay= (s)}, ...}
int ScheduledNotifications(lua_State* L) {
  PushNotifications(L, Scheduler(L).Scheduled());
  return 1;
}

// ScheduleNotification{id =, delay = (s), title =, message =, data =}: schedules a reminder as the
// game would, so a later Launch() finds it (the scheduler keeps it in its store).
int ScheduleNotification(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  LocalNotification n;
  // Reads one optional text field. A missing field leaves `out` as it was. lua_isstring also
  // accepts numbers, so title = 5 becomes "5"; the conversion touches only the stack copy, not the
  // script's table.
  auto str = [&](const char* key, std::string& out) {
    lua_getfield(L, 1, key);
    if (lua_isstring(L, -1)) out = lua_tostring(L, -1);
    else if (!lua_isnil(L, -1)) S(L).Broken(L, std::string("ScheduleNotification: ") + key + " must be a string");
    lua_pop(L, 1);
  };
  lua_getfield(L, 1, "id");
  // The id has no default, and a float such as 1.0 is refused.
  if (!lua_isinteger(L, -1)) S(L).Broken(L, "ScheduleNotification needs an integer id");
  n.id = int(lua_tointeger(L, -1));
  lua_getfield(L, 1, "delay");
  // A missing delay means 0. The id is still on the stack below it, which is why the next line
  // pops two values.
  n.delaySeconds = luaL_optnumber(L, -1, 0);
  lua_pop(L, 2);
  // The negated test also refuses NaN, which `delaySeconds < 0` would let through.
  if (!(n.delaySeconds >= 0)) S(L).Broken(L, "ScheduleNotification: delay must be >= 0 seconds");
  str("title", n.title);
  str("message", n.message);
  str("data", n.data);
  // The table was well formed by now, so a refusal is a Fail of the run and not a Broken script.
  if (!Scheduler(L).Schedule(n)) S(L).Fail(L, "ScheduleNotification: the scheduler refused id " + std::to_string(n.id) + " (see the log)");
  return 0;
}

int ShownNotifications(lua_State* L) {
  PushNotifications(L, Scheduler(L).Shown());
  return 1;
}

}  // namespace

void BindHost(ScriptSession& s, lua_State* L) {
  // The state lives in memory owned by Lua but is built and destroyed as a C++ object: placement
  // new here, the destructor in __gc.
  auto* held = static_cast<HeldOpenedFrom*>(lua_newuserdatauv(L, sizeof(HeldOpenedFrom), 0));
  new (held) HeldOpenedFrom{};
  // The userdata's destructor must run: it holds a string.
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, [](lua_State* L) {
    static_cast<HeldOpenedFrom*>(lua_touserdata(L, 1))->~HeldOpenedFrom();
    return 0;
  });
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  // An absolute index, so the userdata can still be reached after the global table and closures
  // are pushed on top.
  int slot = lua_gettop(L);
  s.Hold(
      [held](Engine& e) {
        // Does nothing unless the script has called SetOpenedFromNotification, so an engine's own
        // value is kept. A missing scheduler is skipped quietly, since the script may not use
        // notifications at all.
        if (auto* n = e.GetService<NotificationScheduler>(); n && held->set) n->SetOpenedFrom(held->data);
      },
      [](Engine&) {});
  lua_pushglobaltable(L);
  lua_pushvalue(L, slot);
  // This function is registered apart from the table below because it alone needs the userdata as
  // an upvalue.
  lua_pushcclosure(L, SetOpenedFromNotification, 1);
  lua_setfield(L, -2, "SetOpenedFromNotification");
  static const luaL_Reg kFns[] = {{"OpenedFromNotification", OpenedFromNotification},
                                  {"OpenedLinks", OpenedLinks},
                                  {"HostCalls", HostCalls},
                                  {"ClearHostRecords", ClearHostRecords},
                                  {"ScreenSleepAllowed", ScreenSleepAllowed},
                                  {"ScheduledNotifications", ScheduledNotifications},
                                  {"ShownNotifications", ShownNotifications},
                                  {"ScheduleNotification", ScheduleNotification},
                                  {nullptr, nullptr}};
  luaL_setfuncs(L, kFns, 0);
  lua_pushvalue(L, slot);
  // The callback keeps a bare pointer, so the registry must hold the userdata even if the script
  // drops the function that refers to it.
  lua_setfield(L, LUA_REGISTRYINDEX, "kr.HeldOpenedFrom");
  // Drops the userdata and the global table together, leaving the stack as it was on entry.
  lua_settop(L, slot - 1);
}

}  // namespace kr
