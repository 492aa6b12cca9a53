// Input, through the same queue real devices feed: PressKey, ReleaseKey, TapKey, PressBack,
// KeyHeld, SetAxis, Axis, MovePointer, PressPointer, ReleasePointer, ScrollPointer, BeginTouch,
// MoveTouch, EndTouch, CancelTouch, Touches, SetTilt, ClearTilt, SendToBackground,
// BringToForeground, InBackground. Events count from the next
// frame on (the script advances it); axis and tilt values are held until changed.
#include <lua.hpp>

#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

// Looks the service up afresh on every call, so nothing is cached between script calls. The
// dereference at the end relies on Broken not returning, as do the argument helpers below.
InputService& In(lua_State* L) {
  InputService* in = ScriptSession::From(L).GetEngine().GetService<InputService>();
  if (!in) ScriptSession::From(L).Broken(L, "this run has no input service");
  return *in;
}

// Turns the name at idx into a key. A name that maps to Key::None is refused just like an unknown
// one, so the callers below pass on a real key or nothing at all.
Key KeyArg(lua_State* L, int idx) {
  const char* n = luaL_checkstring(L, idx);
  Key k;
  if (!KeyFromName(n, k) || k == Key::None)
    ScriptSession::From(L).Broken(L, std::string("unknown key \"") + n + "\" (names: A, 0, Space, Escape, Left, F1, ...)");
  return k;
}

// A screen position from (x, y) numbers or one {x, y} table at idx. Pixels, origin bottom left.
Vec2 PosArg(lua_State* L, int idx) {
  Vec2 p;
  // Only a real Lua number selects the two-argument form; a string such as "10" goes on to
  // ReadVec2. MovePointer(10, 20) reads slots 1 and 2, while BeginTouch(0, 10, 20) starts at slot
  // 2 and takes y from slot 3.
  if (lua_type(L, idx) == LUA_TNUMBER) return Vec2(float(luaL_checknumber(L, idx)), float(luaL_checknumber(L, idx + 1)));
  if (!ReadVec2(L, idx, p))
    ScriptSession::From(L).Broken(L, "expected a screen position (x, y) or {x, y}, got " + Describe(L, idx));
  return p;
}

// A missing or nil button means 0, the primary one. The range is checked on the wide Lua integer,
// so the cast to int cannot change the value.
int ButtonArg(lua_State* L, int idx) {
  lua_Integer b = luaL_optinteger(L, idx, 0);
  if (b < 0 || b > 2) ScriptSession::From(L).Broken(L, "pointer button " + std::to_string(b) + " (0 primary, 1 secondary, 2 middle)");
  return int(b);
}

int PressKey(lua_State* L) {
  In(L).PressKey(KeyArg(L, 1));
  return 0;
}
int ReleaseKey(lua_State* L) {
  In(L).ReleaseKey(KeyArg(L, 1));
  return 0;
}
int TapKey(lua_State* L) {
  In(L).TapKey(KeyArg(L, 1));
  return 0;
}
int PressBack(lua_State* L) {
  In(L).PressBack();
  return 0;
}
// A misspelt key name fails in KeyArg instead of reading as "not held".
int KeyHeld(lua_State* L) {
  lua_pushboolean(L, In(L).GetKey(KeyArg(L, 1)));
  return 1;
}

int SetAxis(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  double v = luaL_checknumber(L, 2);
  // Both ends are allowed: -1 and 1 pass, while 1.5 is refused rather than clamped.
  if (v < -1 || v > 1) ScriptSession::From(L).Broken(L, "SetAxis: a value in -1..1, got " + std::to_string(v));
  // The service decides which axis names exist; a false result is reported here as an unknown
  // name.
  if (!In(L).SetAxis(name, float(v)))
    ScriptSession::From(L).Broken(L, std::string("unknown axis \"") + name + "\" (Horizontal, Vertical)");
  return 0;
}
int Axis(lua_State* L) {
  lua_pushnumber(L, In(L).GetAxis(luaL_checkstring(L, 1)));
  return 1;
}

int MovePointer(lua_State* L) {
  In(L).MovePointer(PosArg(L, 1));
  return 0;
}
int PressPointer(lua_State* L) {
  In(L).PressPointer(ButtonArg(L, 1));
  return 0;
}
int ReleasePointer(lua_State* L) {
  In(L).ReleasePointer(ButtonArg(L, 1));
  return 0;
}
int ScrollPointer(lua_State* L) {
  // The second number may be left out: ScrollPointer(3) sends (3, 0).
  In(L).ScrollPointer(Vec2(float(luaL_checknumber(L, 1)), float(luaL_optnumber(L, 2, 0))));
  return 0;
}

// The finger id is taken from slot 1, which is why the touch functions read their position from
// slot 2. Zero is a valid id; negative ones are refused.
int FingerArg(lua_State* L) {
  lua_Integer id = luaL_checkinteger(L, 1);
  if (id < 0) ScriptSession::From(L).Broken(L, "finger ids are >= 0, got " + std::to_string(id));
  return int(id);
}
int BeginTouch(lua_State* L) {
  // The id is read in a statement of its own, so a bad id is reported before a bad position or a
  // missing service.
  int id = FingerArg(L);
  In(L).BeginTouch(id, PosArg(L, 2));
  return 0;
}
int MoveTouch(lua_State* L) {
  int id = FingerArg(L);
  In(L).MoveTouch(id, PosArg(L, 2));
  return 0;
}
int EndTouch(lua_State* L) {
  int id = FingerArg(L);
  In(L).EndTouch(id, PosArg(L, 2));
  return 0;
}
int CancelTouch(lua_State* L) {
  In(L).CancelTouch(FingerArg(L));
  return 0;
}

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  // Reached only by a value outside the cases above. A new TouchPhase needs its own case, or
  // scripts will see "?".
  return "?";
}

// Touches() -> {{fingerId=, position={x, y}, phase="Began"}, ...} as the game reads them this frame.
int Touches(lua_State* L) {
  const auto& touches = In(L).Touches();
  lua_createtable(L, int(touches.size()), 0);
  for (std::size_t i = 0; i < touches.size(); ++i) {
    // The list lies just below this entry on the Lua stack. Each setfield pops the value it
    // stores, and lua_seti then pops the entry itself, so the list is on top again for the next
    // touch.
    lua_createtable(L, 0, 3);
    lua_pushinteger(L, touches[i].fingerId);
    lua_setfield(L, -2, "fingerId");
    PushVec2(L, touches[i].position);
    lua_setfield(L, -2, "position");
    lua_pushstring(L, PhaseName(touches[i].phase));
    lua_setfield(L, -2, "phase");
    // Lua lists start at 1, so touches[0] lands in slot 1.
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

// SetTilt(x, y, z) or SetTilt({x, y, z}): the accelerometer reading in g.
int SetTilt(lua_State* L) {
  Vec3 a;
  // A number in slot 1 commits the call to three numbers: SetTilt(0, 1) raises an error for the
  // missing z instead of filling in a default.
  if (lua_type(L, 1) == LUA_TNUMBER) {
    a = Vec3(float(luaL_checknumber(L, 1)), float(luaL_checknumber(L, 2)), float(luaL_checknumber(L, 3)));
  } else if (!ReadVec3(L, 1, a)) {
    ScriptSession::From(L).Broken(L, "SetTilt takes (x, y, z) in g or a vector, got " + Describe(L, 1));
  }
  In(L).SetTilt(a);
  return 0;
}
int ClearTilt(lua_State* L) {
  In(L).ClearTilt();
  return 0;
}

// One frame passes, so the app is in its new state when the call returns.
int SendToBackground(lua_State* L) {
  In(L).SendToBackground();
  // The frame has to run after the request above; advanced first, the call would return before any
  // frame had seen it.
  ScriptSession::From(L).AdvanceFrames(L, 1);
  return 0;
}
int BringToForeground(lua_State* L) {
  In(L).BringToForeground();
  ScriptSession::From(L).AdvanceFrames(L, 1);
  return 0;
}
// Asks the engine and not the input service, so it also answers in a run that has no input
// service.
int InBackground(lua_State* L) {
  lua_pushboolean(L, ScriptSession::From(L).GetEngine().InBackground());
  return 1;
}

}  // namespace

// Puts the functions straight into the globals table. They carry no upvalues and reach their
// session through the Lua state, so the session parameter is not needed here. The null pair ends
// the list for luaL_setfuncs.
void BindInput(ScriptSession&, lua_State* L) {
  static const luaL_Reg kFns[] = {{"PressKey", PressKey},         {"ReleaseKey", ReleaseKey},
                                  {"TapKey", TapKey},             {"PressBack", PressBack},
                                  {"KeyHeld", KeyHeld},           {"SetAxis", SetAxis},
                                  {"Axis", Axis},                 {"MovePointer", MovePointer},
                                  {"PressPointer", PressPointer}, {"ReleasePointer", ReleasePointer},
                                  {"ScrollPointer", ScrollPointer}, {"BeginTouch", BeginTouch},
                                  {"MoveTouch", MoveTouch},       {"EndTouch", EndTouch},
                                  {"CancelTouch", CancelTouch},   {"Touches", Touches},
                                  {"SetTilt", SetTilt},           {"ClearTilt", ClearTilt},
                                  {"SendToBackground", SendToBackground},
                                  {"BringToForeground", BringToForeground},
                                  {"InBackground", InBackground},
                                  {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
