// Rendering and the screen: Screenshot, ScreenSize, SetGraphicsMemory, GraphicsMemory,
// QualityLevel, PresentIntervals, ResolutionScale.
#include <lua.hpp>

#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/host/host.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/script/script_session.h"
#include "engine/script/script_values.h"
#include "engine/surface/screen.h"

namespace kr {

namespace {

ScriptSession& S(lua_State* L) { return ScriptSession::From(L); }

// For callers that cannot work without the service. The replay callback in BindRender looks it up
// itself, because there a missing service is simply skipped.
QualitySettings& Quality(lua_State* L) {
  auto* q = S(L).GetEngine().GetService<QualitySettings>();
  if (!q) S(L).Broken(L, "this run has no quality settings service");
  return *q;
}

// Screenshot(file.png): draws the current state and writes it. Needs a run that renders (a window,
// --screenshot, or the setting render.offscreen = true).
int Screenshot(lua_State* L) {
  std::string file = luaL_checkstring(L, 1);
  Renderer* r = S(L).GetEngine().GetService<Renderer>();
  if (!r)
    S(L).Broken(L, "Screenshot: this run does not render (run with a window, or headless with render.offscreen = true)");
  std::string err;
  // A write that fails is reported through Fail with the renderer's own message, while a run
  // without a renderer goes to Broken above.
  if (!r->SaveScreenshot(file, err)) S(L).Fail(L, "Screenshot: " + err);
  return 0;
}

int ScreenSize(lua_State* L) {
  auto* screen = S(L).GetEngine().GetService<ScreenInfo>();
  if (!screen) S(L).Broken(L, "this run has no screen");
  lua_pushinteger(L, screen->width);
  lua_pushinteger(L, screen->height);
  // Two results, so a script writes local w, h = ScreenSize().
  return 2;
}

// SetGraphicsMemory(megabytes): the graphics memory the device reports, as a driver would.
int SetGraphicsMemory(lua_State* L) {
  lua_Integer mb = luaL_checkinteger(L, 1);
  // The shift binds tighter than the comparison, so the upper limit is 1048576 and is itself
  // allowed. The test runs on the 64-bit value, which makes the int casts below lossless.
  if (mb <= 0 || mb > 1 << 20) S(L).Broken(L, "SetGraphicsMemory: megabytes in 1..1048576, got " + std::to_string(mb));
  *static_cast<int*>(lua_touserdata(L, lua_upvalueindex(1))) = int(mb);
  // The held int set just above is for engines passed to the callback from BindRender; this call
  // and the next apply the value to the engine running now.
  Quality(L).SetDriverGraphicsMemory(int(mb));
  if (auto* h = S(L).GetEngine().GetService<Host>()) h->SetGraphicsMemoryMb(int(mb));
  return 0;
}

int GraphicsMemory(lua_State* L) {
  // Reads the figure from the quality settings, not from the held int, so it also answers when the
  // script has set nothing.
  lua_pushinteger(L, Quality(L).GraphicsMemoryMB());
  return 1;
}

int QualityLevel(lua_State* L) {
  lua_pushinteger(L, Quality(L).GetQualityLevel());
  return 1;
}

// Takes the script function's name so that the error tells which call needed the renderer.
Renderer& Drawing(lua_State* L, const char* call) {
  Renderer* r = S(L).GetEngine().GetService<Renderer>();
  if (!r) S(L).Broken(L, std::string(call) + ": this run does not render (run with a window)");
  return *r;
}

// PresentIntervals(): milliseconds between the window's presents since the last call.
int PresentIntervals(lua_State* L) {
  std::vector<float> ms = Drawing(L, "PresentIntervals").TakePresentIntervals();
  lua_createtable(L, int(ms.size()), 0);
  for (std::size_t i = 0; i < ms.size(); ++i) {
    lua_pushnumber(L, ms[i]);
    lua_rawseti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}

int ResolutionScale(lua_State* L) {
  lua_pushnumber(L, Drawing(L, "ResolutionScale").ResolutionScale());
  return 1;
}

}  // namespace

void BindRender(ScriptSession& s, lua_State* L) {
  // The int lives in a Lua userdata so that C++ and the SetGraphicsMemory closure can share it.
  // Lua does not move userdata, so the raw pointer stays good for as long as the object is alive.
  int* held = static_cast<int*>(lua_newuserdatauv(L, sizeof(int), 0));
  *held = 0;  // 0: the script did not set it
  // An absolute index, because the pushes below would shift a relative one.
  int slot = lua_gettop(L);
  lua_pushvalue(L, slot);
  // The collector cannot see the pointer captured by the callback. This registry entry keeps the
  // userdata alive even if a script overwrites the SetGraphicsMemory global.
  lua_setfield(L, LUA_REGISTRYINDEX, "kr.HeldGraphicsMemory");
  s.Hold(
      [held](Engine& e) {
        // A script that set 2048 gets 2048 applied to the engine passed in; a held 0 leaves that
        // engine's own figure alone.
        if (auto* q = e.GetService<QualitySettings>(); q && *held > 0) q->SetDriverGraphicsMemory(*held);
        if (auto* h = e.GetService<Host>(); h && *held > 0) h->SetGraphicsMemoryMb(*held);
      },
      [](Engine&) {});
  lua_pushglobaltable(L);
  lua_pushvalue(L, slot);
  // Registered apart from the table below because it needs the userdata as upvalue 1, and
  // luaL_setfuncs is called there with no upvalues.
  lua_pushcclosure(L, SetGraphicsMemory, 1);
  lua_setfield(L, -2, "SetGraphicsMemory");
  static const luaL_Reg kFns[] = {{"Screenshot", Screenshot}, {"ScreenSize", ScreenSize},
                                  {"GraphicsMemory", GraphicsMemory}, {"QualityLevel", QualityLevel},
                                  {"PresentIntervals", PresentIntervals}, {"ResolutionScale", ResolutionScale},
                                  {nullptr, nullptr}};
  luaL_setfuncs(L, kFns, 0);
  // Drops both the globals table and the userdata, which returns the stack to its height on entry.
  lua_settop(L, slot - 1);
}

}  // namespace kr
