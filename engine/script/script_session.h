// ScriptSession: one run of an automation script: the Lua state, the frame loop the script owns,
// the time limit, and how failures are raised. Internal to engine/script; the bindings (bind_*.cpp)
// reach the engine and the services through it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "engine/script/script_run.h"

struct lua_State;

namespace kr {

class Engine;
class FixtureServer;

class ScriptSession {
 public:
  ScriptSession(Engine& engine, const ScriptRunOptions& options);
  ~ScriptSession();
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  ScriptResult Run();

  static ScriptSession& From(lua_State* L);
  // The running engine; a Launch() replaces it.
  Engine& GetEngine() { return *engine_; }
  // Starts the game anew through the app (ScriptRunOptions::relaunch). False when it did not start.
  bool Relaunch(lua_State* L, bool fresh);
  const ScriptRunOptions& Options() const { return options_; }
  // The real seconds of each frame from now on (SetFrameRate); the time limit counts what ran.
  void SetFrameSeconds(double seconds) { options_.frameSeconds = seconds; }
  // The folder of the script file: relative fixture paths are resolved against it.
  std::string ScriptDir() const;

  // Runs `n` frames of Options().frameSeconds. Past the time limit it raises a check failure.
  // Frames run as fast as the machine goes, except while web requests are in flight: then they
  // do not run ahead of the wall clock, so a request takes as much game time as it takes real
  // time (a loopback answer arrives within a frame or two, a delayed fixture delays the game).
  void AdvanceFrames(lua_State* L, long long n);
  long long FramesRun() const { return frames_; }
  double SecondsRun() const;
  // Before each frame: the next frame must fit the limit, and so must the wall time so far.
  void CheckTimeLimit(lua_State* L);
  // Between frames too (a watchdog on the Lua code): the wall time only.
  void CheckWallTime(lua_State* L);

  // Both raise a Lua error and never return. The first one raised decides the exit code even if
  // the script catches it with pcall: a check that failed stays failed.
  [[noreturn]] void Fail(lua_State* L, const std::string& message);    // exit code 1
  [[noreturn]] void Broken(lua_State* L, const std::string& message);  // exit code 2
  void CountCheck() { ++checks_; }

  FixtureServer& Fixtures();
  // The script function at `idx` as a callback the game may keep and call: during a frame, at once
  // inside the operation it was handed to, or never. It belongs to the scene that was current when
  // it was handed over: called after a scene switch or a Launch() it is dropped with a log line, and
  // once the run has ended (or failed) it is never called. An error in it stops the script as any
  // error does, as soon as the game's call that ran it has returned (RaiseCallbackError).
  Callback MakeCallback(lua_State* L, int idx);
  // Raises the failure a callback met, if one is waiting. Called after game code has run.
  void RaiseCallbackError(lua_State* L);

  // Device facts and other overrides a binding holds for the whole run: `apply` puts them on an
  // engine (now, and on every engine a Launch() makes, before its first scene), `undo` takes them
  // off the last engine when the script ends, so the app gets it back as it was.
  void Hold(std::function<void(Engine&)> apply, std::function<void(Engine&)> undo);

 private:
  struct Location {
    std::string file;
    int line = 0;
    std::string calledFrom;  // further Lua frames, "  called from file:line" each
  };
  static Location Where(lua_State* L);
  [[noreturn]] void Raise(lua_State* L, int code, const std::string& message);
  static int MessageHandler(lua_State* L);
  void Report(const ScriptResult& r) const;
  // Runs the function held under registry `ref` with `args` (see MakeCallback).
  void CallBack(int ref, std::uint64_t epoch, const std::string& from, const ValueList& args);
  // Frames and launches cannot run from inside a callback: the game is in the middle of its call.
  void RefuseInsideCallback(lua_State* L, const char* what);

  Engine* engine_;
  std::unique_ptr<Engine> stand_in_;  // after a launch that failed
  ScriptRunOptions options_;
  lua_State* L_ = nullptr;
  long long frames_ = 0;
  double seconds_run_ = 0;  // real seconds of the frames advanced (frame rates may change)
  long long checks_ = 0;
  std::chrono::steady_clock::time_point started_;
  void PaceForRequests();
  bool pacing_ = false;  // web requests are in flight: frames keep to the wall clock
  std::chrono::steady_clock::time_point pace_wall_;
  long long pace_frames_ = 0;
  int first_code_ = kScriptPassed;  // the first failure raised
  std::string first_message_;
  Location first_where_;
  std::unique_ptr<FixtureServer> fixtures_;
  std::vector<std::function<void(Engine&)>> apply_;
  std::vector<std::function<void(Engine&)>> undo_;
  // Callbacks reach the session through this while it lives; they find it gone once it has ended.
  struct CallbackHub {
    ScriptSession* session;
    lua_State* L;
  };
  std::shared_ptr<CallbackHub> hub_;
  std::uint64_t epoch_ = 0;  // scene switches and launches so far: a callback's scene is its epoch
  std::uint64_t scene_listener_ = 0;
  int in_callback_ = 0;             // depth of script callbacks running inside game calls
  bool callback_error_ = false;     // a callback failed; raised once the game's call returns
  std::string callback_message_;
};

// The vocabulary, one group per file (bind_*.cpp). Each adds its globals to the session's state.
void BindChecks(ScriptSession& s, lua_State* L);
void BindTime(ScriptSession& s, lua_State* L);
void BindObjects(ScriptSession& s, lua_State* L);
void BindStatics(ScriptSession& s, lua_State* L);
void BindDiagnostics(ScriptSession& s, lua_State* L);
void BindFixtures(ScriptSession& s, lua_State* L);
void BindPrefs(ScriptSession& s, lua_State* L);
void BindDevice(ScriptSession& s, lua_State* L);
void BindInput(ScriptSession& s, lua_State* L);
void BindNet(ScriptSession& s, lua_State* L);
void BindHost(ScriptSession& s, lua_State* L);
void BindRender(ScriptSession& s, lua_State* L);
void BindAds(ScriptSession& s, lua_State* L);
void BindPhysics(ScriptSession& s, lua_State* L);
void BindUi(ScriptSession& s, lua_State* L);
void BindAudio(ScriptSession& s, lua_State* L);

}  // namespace kr
