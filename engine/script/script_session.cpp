#include "engine/script/script_session.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/net/net.h"
#include "engine/script/fixture_server.h"
#include "engine/script/script_values.h"

namespace kr {

namespace {

// Instructions between two looks at the wall clock: cheap enough to be invisible, often enough to
// stop a spinning loop within milliseconds.
constexpr int kWatchdogInstructions = 20000;

void Watchdog(lua_State* L, lua_Debug*) { ScriptSession::From(L).CheckWallTime(L); }

// Reading an unknown global is a broken script (a misspelt call), not a silent nil.
int UnknownGlobal(lua_State* L) {
  const char* name = lua_tostring(L, 2);
  ScriptSession::From(L).Broken(L, std::string("unknown name '") + (name ? name : "?") +
                                       "' (neither a scripting call nor a global the script set)");
}

int NoExit(lua_State* L) {
  ScriptSession::From(L).Broken(L, "os.exit ends no script: let it run to its end, or call Fail(message)");
}

std::string Fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

}  // namespace

ScriptSession::ScriptSession(Engine& engine, const ScriptRunOptions& options)
    : engine_(&engine), options_(options) {
  if (options_.frameSeconds <= 0) options_.frameSeconds = 1.0 / 60;
  L_ = luaL_newstate();
  *static_cast<ScriptSession**>(lua_getextraspace(L_)) = this;
  luaL_openlibs(L_);
  OpenValueTypes(L_);
  BindChecks(*this, L_);
  BindTime(*this, L_);
  BindObjects(*this, L_);
  BindStatics(*this, L_);
  BindDiagnostics(*this, L_);
  BindFixtures(*this, L_);
  BindPrefs(*this, L_);
  BindDevice(*this, L_);
  BindInput(*this, L_);
  BindNet(*this, L_);
  BindHost(*this, L_);
  BindRender(*this, L_);
  BindAds(*this, L_);
  BindPhysics(*this, L_);
  BindUi(*this, L_);
  BindAudio(*this, L_);

  // Helper modules beside the script load with require("name").
  lua_getglobal(L_, "package");
  std::string path = ScriptDir() + "/?.lua;";
  lua_getfield(L_, -1, "path");
  if (const char* p = lua_tostring(L_, -1)) path += p;
  lua_pop(L_, 1);
  lua_pushstring(L_, path.c_str());
  lua_setfield(L_, -2, "path");
  lua_pop(L_, 1);
  // Leaving through os.exit would skip the report and the exit code of the checks.
  lua_getglobal(L_, "os");
  lua_pushcfunction(L_, NoExit);
  lua_setfield(L_, -2, "exit");
  lua_pop(L_, 1);

  hub_ = std::make_shared<CallbackHub>(CallbackHub{this, L_});
  // Every scene switch of every engine of the run ends the scene callbacks were handed over in.
  Hold([this](Engine& e) { scene_listener_ = e.AddSceneLoadedListener([this](int) { ++epoch_; }); },
       [this](Engine& e) { e.RemoveSceneLoadedListener(scene_listener_); });

  lua_pushglobaltable(L_);
  lua_createtable(L_, 0, 1);
  lua_pushcfunction(L_, UnknownGlobal);
  lua_setfield(L_, -2, "__index");
  lua_setmetatable(L_, -2);
  lua_pop(L_, 1);
}

ScriptSession::~ScriptSession() {
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)(*engine_);
  if (fixtures_) fixtures_->Stop();
  // Callbacks the game still holds (a static event's listeners) find the run ended from now on.
  hub_.reset();
  lua_close(L_);
}

ScriptSession& ScriptSession::From(lua_State* L) { return **static_cast<ScriptSession**>(lua_getextraspace(L)); }

std::string ScriptSession::ScriptDir() const {
  std::filesystem::path p(options_.file);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

double ScriptSession::SecondsRun() const { return seconds_run_; }

FixtureServer& ScriptSession::Fixtures() {
  if (!fixtures_) fixtures_ = std::make_unique<FixtureServer>();
  return *fixtures_;
}

void ScriptSession::CheckTimeLimit(lua_State* L) {
  double limit = options_.timeLimitSeconds;
  if (limit <= 0) return;
  if (SecondsRun() + options_.frameSeconds > limit + 1e-9)
    Fail(L, "time limit of " + Fmt(limit) + " s reached: the script advanced " + Fmt(SecondsRun()) +
                " s of frames (raise it with --time-limit)");
  CheckWallTime(L);
}

void ScriptSession::CheckWallTime(lua_State* L) {
  double limit = options_.timeLimitSeconds;
  if (limit <= 0) return;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  if (wall > limit)
    Fail(L, "time limit of " + Fmt(limit) + " s reached: the script ran " + Fmt(wall) +
                " s of wall time (a loop that never advances? raise it with --time-limit)");
}

void ScriptSession::PaceForRequests() {
  Net* net = engine_->GetService<Net>();
  if (!net || net->Client().Pending() == 0) {
    pacing_ = false;
    return;
  }
  auto now = std::chrono::steady_clock::now();
  if (!pacing_) {
    pacing_ = true;
    pace_wall_ = now;
    pace_frames_ = frames_;
  }
  double simulated = double(frames_ + 1 - pace_frames_) * options_.frameSeconds;
  double ahead = simulated - std::chrono::duration<double>(now - pace_wall_).count();
  // Returns early when a transfer has news, which the frame's pump then delivers.
  if (ahead > 0) net->Client().Wait(int(std::ceil(ahead * 1000)));
}

void ScriptSession::AdvanceFrames(lua_State* L, long long n) {
  RefuseInsideCallback(L, "run frames");
  for (long long i = 0; i < n; ++i) {
    CheckTimeLimit(L);
    PaceForRequests();
    std::string error;
    try {
      engine_->Frame(options_.frameSeconds);
    } catch (const std::exception& e) {
      // Kept out of the Lua unwinding: a game exception must not pass through Lua's own frames.
      error = e.what();
    }
    if (!error.empty())
      Fail(L, "the game threw an exception in frame " + std::to_string(engine_->GetTime().frameCount) + ": " + error);
    ++frames_;
    seconds_run_ += options_.frameSeconds;
    RaiseCallbackError(L);
  }
}

Callback ScriptSession::MakeCallback(lua_State* L, int idx) {
  // Where the function was handed over, for the log line of a dropped call.
  Location w = Where(L);
  std::string from = w.file.empty() ? std::string("the script") : w.file + ":" + std::to_string(w.line);
  lua_pushvalue(L, idx);
  // The registry keeps the function alive while the game holds the callback.
  struct Held {
    Held(std::weak_ptr<CallbackHub> h, int r) : hub(std::move(h)), ref(r) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
      if (auto h = hub.lock()) luaL_unref(h->L, LUA_REGISTRYINDEX, ref);
    }
    std::weak_ptr<CallbackHub> hub;
    int ref;
  };
  auto held = std::make_shared<Held>(hub_, luaL_ref(L, LUA_REGISTRYINDEX));
  Callback cb;
  cb.fn = std::make_shared<const std::function<void(const ValueList&)>>(
      [held, epoch = epoch_, from](const ValueList& args) {
        if (auto h = held->hub.lock()) h->session->CallBack(held->ref, epoch, from, args);
      });
  return cb;
}

void ScriptSession::CallBack(int ref, std::uint64_t epoch, const std::string& from, const ValueList& args) {
  if (first_code_ != kScriptPassed) return;  // the script has failed: none of it runs any more
  if (epoch != epoch_) {
    engine_->Log().Info("script: the function from " + from +
                        " was called after the scene it was handed over in had ended; dropped");
    return;
  }
  lua_State* L = L_;
  int top = lua_gettop(L);
  lua_pushcfunction(L, MessageHandler);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  for (const Value& a : args) PushValue(L, a);
  ++in_callback_;
  int st = lua_pcall(L, int(args.size()), 0, top + 1);
  --in_callback_;
  if (st != LUA_OK && !callback_error_) {
    callback_error_ = true;
    const char* m = lua_tostring(L, -1);
    callback_message_ = m ? m : "a callback failed";
  }
  lua_settop(L, top);
}

void ScriptSession::RaiseCallbackError(lua_State* L) {
  if (!callback_error_ || in_callback_ > 0) return;
  callback_error_ = false;
  // Already recorded as the run's outcome (check failure or broken script) where it happened.
  lua_pushlstring(L, callback_message_.data(), callback_message_.size());
  lua_error(L);
}

void ScriptSession::RefuseInsideCallback(lua_State* L, const char* what) {
  if (in_callback_ > 0)
    Broken(L, std::string("a callback cannot ") + what + ": the game called it in the middle of its own work");
}

void ScriptSession::Hold(std::function<void(Engine&)> apply, std::function<void(Engine&)> undo) {
  apply(*engine_);
  apply_.push_back(std::move(apply));
  undo_.push_back(std::move(undo));
}

bool ScriptSession::Relaunch(lua_State* L, bool fresh) {
  RefuseInsideCallback(L, "launch the game");
  if (!options_.relaunch) Broken(L, "Launch is not available in this run (no launcher was given)");
  // Callbacks of the old game (called while it is torn down, or held by static state) are dropped.
  ++epoch_;
  auto prepare = [this](Engine& e) {
    for (auto& a : apply_) a(e);
  };
  Engine* next = nullptr;
  std::string error;
  try {
    next = options_.relaunch(fresh, prepare);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!next) {
    // The app has already torn the old engine down. Calls after this (a script that catches the
    // failure) reach an empty stand-in rather than a destroyed engine.
    Paths none;
    stand_in_ = std::make_unique<Engine>(none, Settings{});
    stand_in_->Log().SetConsoleLevel(LogLevel::Off);
    engine_ = stand_in_.get();
  } else {
    engine_ = next;
  }
  if (!error.empty()) Fail(L, "the game threw an exception while launching: " + error);
  RaiseCallbackError(L);
  return next != nullptr;
}

// Only the innermost frames are walked: lua_getstack costs a walk from the top to its level, so a
// whole deep stack (a runaway recursion is some 200000 frames) would take hours.
ScriptSession::Location ScriptSession::Where(lua_State* L) {
  constexpr int kFramesLooked = 64;
  Location w;
  lua_Debug ar;
  int found = 0;
  for (int level = 0; found <= 4 && level < kFramesLooked && lua_getstack(L, level, &ar); ++level) {
    if (!lua_getinfo(L, "Sl", &ar) || ar.currentline < 0 || std::string_view(ar.what) == "C") continue;
    std::string file = ar.source && ar.source[0] == '@' ? std::string(ar.source + 1) : std::string(ar.short_src);
    if (found == 0) {
      w.file = file;
      w.line = ar.currentline;
    } else if (found <= 4) {
      w.calledFrom += "\n  called from " + file + ":" + std::to_string(ar.currentline);
    }
    ++found;
  }
  return w;
}

void ScriptSession::Raise(lua_State* L, int code, const std::string& message) {
  Location w = Where(L);
  std::string full = w.file.empty() ? message : w.file + ":" + std::to_string(w.line) + ": " + message;
  if (first_code_ == kScriptPassed) {
    first_code_ = code;
    first_message_ = full + w.calledFrom;
    first_where_ = w;
  }
  lua_pushlstring(L, full.data(), full.size());
  lua_error(L);
  std::abort();  // lua_error does not return
}

void ScriptSession::Fail(lua_State* L, const std::string& message) { Raise(L, kScriptCheckFailed, message); }
void ScriptSession::Broken(lua_State* L, const std::string& message) { Raise(L, kScriptBroken, message); }

int ScriptSession::MessageHandler(lua_State* L) {
  ScriptSession& s = From(L);
  if (s.first_code_ != kScriptPassed) return 1;  // raised by Fail or Broken, already recorded
  // A Lua runtime error (calling nil, indexing nil, a bad argument): the script is broken.
  const char* msg = lua_tostring(L, 1);
  std::string text = msg ? msg : (std::string("error object is a ") + luaL_typename(L, 1));
  s.first_code_ = kScriptBroken;
  s.first_where_ = Where(L);
  luaL_traceback(L, L, text.c_str(), 1);
  s.first_message_ = lua_tostring(L, -1);
  return 1;
}

ScriptResult ScriptSession::Run() {
  ScriptResult r;
  started_ = std::chrono::steady_clock::now();
  std::string chunk = "@" + options_.file;
  int st;
  if (!options_.source.empty()) {
    st = luaL_loadbufferx(L_, options_.source.data(), options_.source.size(), chunk.c_str(), "t");
  } else {
    std::ifstream in(options_.file, std::ios::binary);
    if (!in) {
      r.exitCode = kScriptBroken;
      r.file = options_.file;
      r.message = "cannot read the script " + options_.file;
      Report(r);
      return r;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    st = luaL_loadbufferx(L_, text.data(), text.size(), chunk.c_str(), "t");
  }
  if (st != LUA_OK) {
    r.exitCode = kScriptBroken;
    r.file = options_.file;
    r.message = std::string(lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "cannot load the script");
    lua_pop(L_, 1);
    Report(r);
    return r;
  }
  lua_sethook(L_, Watchdog, LUA_MASKCOUNT, kWatchdogInstructions);
  lua_pushcfunction(L_, MessageHandler);
  lua_insert(L_, -2);
  st = lua_pcall(L_, 0, 0, -2);
  if (st != LUA_OK && first_code_ == kScriptPassed) {
    // Not a Lua error: an exception of the game inside a call the script made.
    first_code_ = kScriptCheckFailed;
    first_message_ = options_.file + ": the game threw an exception during a scripting call";
  }
  lua_settop(L_, 0);
  lua_sethook(L_, nullptr, 0, 0);
  r.exitCode = first_code_;
  r.checks = checks_;
  r.frames = frames_;
  if (first_code_ == kScriptPassed) {
    r.file = options_.file;
    std::ostringstream os;
    os << options_.file << ": passed, " << checks_ << " checks, " << frames_ << " frames (" << Fmt(SecondsRun())
       << " s)";
    r.message = os.str();
  } else {
    r.file = first_where_.file.empty() ? options_.file : first_where_.file;
    r.line = first_where_.line;
    r.message = first_message_;
  }
  Report(r);
  return r;
}

void ScriptSession::Report(const ScriptResult& r) const {
  const char* tag = r.exitCode == kScriptPassed ? "PASS " : (r.exitCode == kScriptCheckFailed ? "FAIL " : "BROKEN ");
  std::string line = tag + r.message;
  if (options_.report) {
    options_.report(line);
  } else if (r.exitCode == kScriptPassed) {
    std::cout << line << std::endl;
  } else {
    std::cerr << line << std::endl;
  }
}

ScriptResult RunScriptDetailed(Engine& engine, const ScriptRunOptions& options) {
  ScriptSession s(engine, options);
  return s.Run();
}

int RunScript(Engine& engine, const ScriptRunOptions& options) { return RunScriptDetailed(engine, options).exitCode; }

}  // namespace kr
