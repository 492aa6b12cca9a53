// Device facts the game reads: the wall clock and the local date (SetClock, SetClockOffset,
// ClearClock, Now, LocalDate). Every override is undone when the script ends.
#include <lua.hpp>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

Clock& TheClock(lua_State* L) { return ScriptSession::From(L).GetEngine().GetClock(); }

// SetClock("2026-12-22 09:30:00") pins the clock to a local date and time (it stands still);
// SetClock(epochSeconds) pins it to a UTC instant.
int SetClock(lua_State* L) {
  std::int64_t at = 0;
  if (lua_type(L, 1) == LUA_TNUMBER) {
    at = std::int64_t(luaL_checkinteger(L, 1));
  } else {
    std::string text = luaL_checkstring(L, 1);
    if (!Clock::ParseLocal(text, at))
      ScriptSession::From(L).Broken(L, "SetClock: \"" + text + "\" is not a local date and time (\"YYYY-MM-DD HH:MM:SS\")");
  }
  TheClock(L).SetFixed(at);
  return 0;
}

// SetClockOffset(seconds): the clock runs on, shifted (86400 is one day ahead).
int SetClockOffset(lua_State* L) {
  TheClock(L).SetOffset(std::int64_t(luaL_checkinteger(L, 1)));
  return 0;
}

int ClearClock(lua_State* L) {
  TheClock(L).ClearOverride();
  return 0;
}

int Now(lua_State* L) {
  lua_pushinteger(L, TheClock(L).Now());
  return 1;
}

int LocalDate(lua_State* L) {
  LocalDateTime t = TheClock(L).Local();
  lua_createtable(L, 0, 8);
  auto set = [&](const char* k, int v) {
    lua_pushinteger(L, v);
    lua_setfield(L, -2, k);
  };
  set("year", t.year);
  set("month", t.month);
  set("day", t.day);
  set("hour", t.hour);
  set("minute", t.minute);
  set("second", t.second);
  set("dayOfYear", t.dayOfYear);
  set("weekday", t.weekday);
  return 1;
}

}  // namespace

void BindDevice(ScriptSession& s, lua_State* L) {
  Clock& clock = s.GetEngine().GetClock();
  s.AtEnd([&clock] { clock.ClearOverride(); });
  static const luaL_Reg kFns[] = {{"SetClock", SetClock}, {"SetClockOffset", SetClockOffset},
                                  {"ClearClock", ClearClock}, {"Now", Now},
                                  {"LocalDate", LocalDate}, {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
