// Device facts the game reads: the wall clock and the local date (SetClock, SetClockOffset,
// ClearClock, Now, LocalDate). Every override is undone when the script ends.
#include <lua.hpp>

#include <new>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

Clock& TheClock(lua_State* L) { return ScriptSession::From(L).GetEngine().GetClock(); }

// The clock override the script asked for; it carries over to every engine a Launch() makes.
struct ClockOverride {
  enum class Mode { None, Offset, Fixed } mode = Mode::None;
  std::int64_t value = 0;
  void ApplyTo(Clock& c) const {
    if (mode == Mode::Offset) c.SetOffset(value);
    else if (mode == Mode::Fixed) c.SetFixed(value);
  }
};

ClockOverride& Held(lua_State* L) {
  return *static_cast<ClockOverride*>(lua_touserdata(L, lua_upvalueindex(1)));
}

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
  Held(L) = {ClockOverride::Mode::Fixed, at};
  Held(L).ApplyTo(TheClock(L));
  return 0;
}

// SetClockOffset(seconds): the clock runs on, shifted (86400 is one day ahead).
int SetClockOffset(lua_State* L) {
  Held(L) = {ClockOverride::Mode::Offset, std::int64_t(luaL_checkinteger(L, 1))};
  Held(L).ApplyTo(TheClock(L));
  return 0;
}

int ClearClock(lua_State* L) {
  Held(L) = {};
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
  // The override lives in a userdata the clock calls share as an upvalue (the Lua state owns it).
  auto* held = static_cast<ClockOverride*>(lua_newuserdatauv(L, sizeof(ClockOverride), 0));
  new (held) ClockOverride{};
  int slot = lua_gettop(L);
  lua_pushvalue(L, slot);
  lua_setfield(L, LUA_REGISTRYINDEX, "kr.ClockOverride");
  s.Hold([held](Engine& e) { held->ApplyTo(e.GetClock()); }, [](Engine& e) { e.GetClock().ClearOverride(); });
  static const luaL_Reg kWithState[] = {{"SetClock", SetClock}, {"SetClockOffset", SetClockOffset},
                                        {"ClearClock", ClearClock}, {nullptr, nullptr}};
  lua_pushglobaltable(L);
  lua_pushvalue(L, slot);
  luaL_setfuncs(L, kWithState, 1);
  static const luaL_Reg kFns[] = {{"Now", Now}, {"LocalDate", LocalDate}, {nullptr, nullptr}};
  luaL_setfuncs(L, kFns, 0);
  lua_settop(L, slot - 1);
}

}  // namespace kr
