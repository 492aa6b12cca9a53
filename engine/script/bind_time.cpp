// Time and scenes: Advance, AdvanceFrames, WaitUntil, WaitForScene, GameTime, RealTime,
// FrameCount, TimeScale, SetTimeScale, Launch, LoadScene, SceneName, SceneIndex, SceneNames,
// QuitRequested, LoadSceneFile, LoadProgress, SetFrameRate, FrameRate, FrameCpuTimes.
#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/engine.h"
#include "engine/script/script_session.h"
#include "engine/script/script_statics.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

std::string Fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

long long FramesFor(ScriptSession& s, double seconds) {
  return (long long)std::llround(seconds / s.Options().frameSeconds);
}

int Advance(lua_State* L) {
  ScriptSession& s = ScriptSession::From(L);
  double seconds = luaL_checknumber(L, 1);
  if (seconds < 0) s.Broken(L, "Advance needs a duration >= 0, got " + Fmt(seconds));
  s.AdvanceFrames(L, FramesFor(s, seconds));
  return 0;
}

int AdvanceFrames(lua_State* L) {
  ScriptSession& s = ScriptSession::From(L);
  lua_Integer n = luaL_checkinteger(L, 1);
  if (n < 0) s.Broken(L, "AdvanceFrames needs a count >= 0, got " + std::to_string(n));
  s.AdvanceFrames(L, n);
  return 0;
}

// Calls the predicate at idx; true when it returned a true value.
bool Holds(lua_State* L, int idx) {
  lua_pushvalue(L, idx);
  lua_call(L, 0, 1);
  bool ok = lua_toboolean(L, -1);
  lua_pop(L, 1);
  return ok;
}

// Frames until the predicate holds; fails after `timeout` real seconds. Pushes the seconds waited.
int WaitFor(lua_State* L, int pred, double timeout, const std::string& what) {
  ScriptSession& s = ScriptSession::From(L);
  long long limit = FramesFor(s, timeout);
  for (long long i = 0;; ++i) {
    if (Holds(L, pred)) {
      lua_pushnumber(L, double(i) * s.Options().frameSeconds);
      return 1;
    }
    if (i >= limit) s.Fail(L, "timed out after " + Fmt(timeout) + " s waiting for " + what);
    s.AdvanceFrames(L, 1);
  }
}

int WaitUntil(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  double timeout = luaL_checknumber(L, 2);
  std::string what = luaL_optstring(L, 3, "the condition");
  if (timeout < 0) ScriptSession::From(L).Broken(L, "WaitUntil needs a timeout >= 0");
  return WaitFor(L, 1, timeout, what);
}

int SceneIs(lua_State* L) {
  Engine& e = ScriptSession::From(L).GetEngine();
  lua_pushboolean(L, e.CurrentSceneName() == lua_tostring(L, lua_upvalueindex(1)));
  return 1;
}

int WaitForScene(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  double timeout = luaL_optnumber(L, 2, 10);
  ScriptSession& s = ScriptSession::From(L);
  if (s.GetEngine().Scenes().IndexOf(name) < 0) s.Broken(L, "WaitForScene: unknown scene \"" + name + "\"");
  lua_pushstring(L, name.c_str());
  lua_pushcclosure(L, SceneIs, 1);
  return WaitFor(L, lua_gettop(L), timeout,
                 "scene \"" + name + "\" (current: \"" + s.GetEngine().CurrentSceneName() + "\")");
}

int GameTime(lua_State* L) {
  lua_pushnumber(L, ScriptSession::From(L).GetEngine().GetTime().time);
  return 1;
}
int RealTime(lua_State* L) {
  lua_pushnumber(L, ScriptSession::From(L).GetEngine().GetTime().unscaledTime);
  return 1;
}
int FrameCount(lua_State* L) {
  lua_pushinteger(L, ScriptSession::From(L).GetEngine().GetTime().frameCount);
  return 1;
}
// FrameCpuTimes(): main-thread CPU milliseconds of each frame since the last call (the first call
// after a launch starts the recording and returns an empty list).
int FrameCpuTimes(lua_State* L) {
  Engine& e = ScriptSession::From(L).GetEngine();
  std::vector<float> ms = e.TakeFrameCpuTimes();
  e.SetFrameCpuRecording(true);
  lua_createtable(L, int(ms.size()), 0);
  for (std::size_t i = 0; i < ms.size(); ++i) {
    lua_pushnumber(L, ms[i]);
    lua_rawseti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}
int TimeScale(lua_State* L) {
  lua_pushnumber(L, ScriptSession::From(L).GetEngine().TimeScale());
  return 1;
}
int SetTimeScale(lua_State* L) {
  double v = luaL_checknumber(L, 1);
  if (v < 0) ScriptSession::From(L).Broken(L, "SetTimeScale needs a scale >= 0, got " + Fmt(v));
  ScriptSession::From(L).GetEngine().SetTimeScale(v);
  return 0;
}

std::string SceneList(Engine& e) {
  std::string out;
  for (const auto& s : e.Scenes().Entries()) out += (out.empty() ? "" : ", ") + s.name;
  return out.empty() ? "none" : out;
}

// The last error lines of the log, for messages about loads that went wrong.
std::string RecentErrors(Engine& e) {
  std::string out;
  auto lines = e.Log().Lines();
  int n = 0;
  for (auto it = lines.rbegin(); it != lines.rend() && n < 3; ++it)
    if (it->level == LogLevel::Error) {
      out = "\n  log: " + it->text + out;
      ++n;
    }
  return out;
}

int Launch(lua_State* L) {
  ScriptSession& s = ScriptSession::From(L);
  bool fresh = false;
  if (lua_istable(L, 1)) {
    lua_getfield(L, 1, "fresh");
    fresh = lua_toboolean(L, -1);
    lua_pop(L, 1);
  } else if (!lua_isnoneornil(L, 1)) {
    luaL_checktype(L, 1, LUA_TBOOLEAN);
    fresh = lua_toboolean(L, 1);
  }
  // A new process starts with the statics' start values.
  ScriptStatics::Global().ResetAll();
  if (!s.Relaunch(L, fresh)) s.Fail(L, std::string("the game did not start") + (fresh ? " (fresh install)" : ""));
  return 0;
}

int LoadScene(lua_State* L) {
  ScriptSession& s = ScriptSession::From(L);
  Engine& e = s.GetEngine();
  std::string target;
  bool ok;
  if (lua_type(L, 1) == LUA_TNUMBER) {
    int index = int(luaL_checkinteger(L, 1));
    const SceneEntry* entry = e.Scenes().At(index);
    if (!entry) s.Fail(L, "no scene at index " + std::to_string(index) + " (scenes: " + SceneList(e) + ")");
    target = entry->name;
    ok = e.LoadScene(index);
  } else {
    target = luaL_checkstring(L, 1);
    if (e.Scenes().IndexOf(target) < 0) s.Fail(L, "unknown scene \"" + target + "\" (scenes: " + SceneList(e) + ")");
    ok = e.LoadScene(target);
  }
  if (!ok) s.Fail(L, "scene \"" + target + "\" could not be requested" + RecentErrors(e));
  // The switch happens at the end of the next frame, as for a load the game requests.
  s.AdvanceFrames(L, 1);
  if (e.CurrentSceneName() != target)
    s.Fail(L, "scene \"" + target + "\" did not load (current: \"" + e.CurrentSceneName() + "\")" + RecentErrors(e));
  return 0;
}

int SceneName(lua_State* L) {
  lua_pushstring(L, ScriptSession::From(L).GetEngine().CurrentSceneName().c_str());
  return 1;
}
int SceneIndex(lua_State* L) {
  lua_pushinteger(L, ScriptSession::From(L).GetEngine().CurrentSceneIndex());
  return 1;
}
int SceneNames(lua_State* L) {
  const auto& entries = ScriptSession::From(L).GetEngine().Scenes().Entries();
  lua_createtable(L, int(entries.size()), 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    lua_pushstring(L, entries[i].name.c_str());
    lua_seti(L, -2, lua_Integer(i + 1));
  }
  return 1;
}
// LoadSceneFile(file, name): loads a scene file beside the script that is not in the scene list (a
// fixture) and runs the frame at whose end it switches. The scene reads as `name`, index -1.
int LoadSceneFile(lua_State* L) {
  ScriptSession& s = ScriptSession::From(L);
  std::string file = luaL_checkstring(L, 1);
  std::string name = luaL_optstring(L, 2, file.c_str());
  std::filesystem::path p = file;
  if (p.is_relative()) p = std::filesystem::path(s.ScriptDir()) / p;
  if (!std::filesystem::is_regular_file(p)) s.Broken(L, "LoadSceneFile: no scene file " + p.string());
  Engine& e = s.GetEngine();
  e.LoadSceneFile(std::filesystem::absolute(p).string(), name);
  s.AdvanceFrames(L, 1);
  if (e.CurrentSceneName() != name) s.Fail(L, "LoadSceneFile: " + p.string() + " did not load (see the log)");
  return 0;
}

// LoadProgress() -> progress (0..1), scene name of the load under way; nil when none is.
int LoadProgress(lua_State* L) {
  const SceneLoadOp* op = ScriptSession::From(L).GetEngine().PendingLoad();
  if (!op) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushnumber(L, op->progress);
  lua_pushstring(L, op->name.c_str());
  return 2;
}

// SetFrameRate(hz): the real frame rate of the frames the script advances from now on (every
// launch keeps it); 60 unless set. FrameRate() reads it.
int SetFrameRate(lua_State* L) {
  ScriptSession& s = ScriptSession::From(L);
  double hz = luaL_checknumber(L, 1);
  if (!(hz >= 10 && hz <= 240)) s.Broken(L, "SetFrameRate needs 10..240 frames a second, got " + Fmt(hz));
  s.SetFrameSeconds(1.0 / hz);
  return 0;
}

int FrameRate(lua_State* L) {
  lua_pushnumber(L, 1.0 / ScriptSession::From(L).Options().frameSeconds);
  return 1;
}

int QuitRequested(lua_State* L) {
  Engine& e = ScriptSession::From(L).GetEngine();
  lua_pushboolean(L, e.QuitRequested());
  lua_pushinteger(L, e.QuitCode());
  return 2;
}

}  // namespace

void BindTime(ScriptSession&, lua_State* L) {
  static const luaL_Reg kFns[] = {{"Advance", Advance},
                                  {"AdvanceFrames", AdvanceFrames},
                                  {"WaitUntil", WaitUntil},
                                  {"WaitForScene", WaitForScene},
                                  {"GameTime", GameTime},
                                  {"RealTime", RealTime},
                                  {"FrameCount", FrameCount},
                                  {"FrameCpuTimes", FrameCpuTimes},
                                  {"TimeScale", TimeScale},
                                  {"SetTimeScale", SetTimeScale},
                                  {"Launch", Launch},
                                  {"LoadScene", LoadScene},
                                  {"SceneName", SceneName},
                                  {"SceneIndex", SceneIndex},
                                  {"SceneNames", SceneNames},
                                  {"QuitRequested", QuitRequested},
                                  {"LoadSceneFile", LoadSceneFile},
                                  {"LoadProgress", LoadProgress},
                                  {"SetFrameRate", SetFrameRate},
                                  {"FrameRate", FrameRate},
                                  {nullptr, nullptr}};
  lua_pushglobaltable(L);
  luaL_setfuncs(L, kFns, 0);
  lua_pop(L, 1);
}

}  // namespace kr
