// RunScript: a headless run driven by a Lua 5.4 automation script (docs/scripting.md lists every
// call). The script owns the frame loop: the game only advances when the script advances it, by
// fixed real frames of `frameSeconds`, so a script gives the same result on every run.
//
// Exit codes: 0 the script ran to its end with every check passing, 1 a check failed (or the run
// hit its time limit), 2 the script itself is broken (syntax error, unknown call or name, a call
// with arguments of the wrong kind, a runtime error of Lua).
#pragma once

#include <functional>
#include <string>

namespace kr {

class Engine;

enum ScriptExitCode { kScriptPassed = 0, kScriptCheckFailed = 1, kScriptBroken = 2 };

struct ScriptRunOptions {
  std::string file;  // the script; messages name it
  // The script text, for tests and benchmarks; empty: read `file`.
  std::string source;
  // Real seconds of frames the script may advance, and also the wall time it may take; past either
  // the run stops with a check failure that says so.
  double timeLimitSeconds = 600;
  double frameSeconds = 1.0 / 60;  // real seconds per frame
  // Starts the game anew as a new process would: the app tears the running engine down, builds a
  // new one over the same folders (`fresh`: as a fresh install, with an empty preference store and
  // no downloads), installs its services, calls `prepare` with it, then loads the first scene.
  // `prepare` is where the script's device facts (clock, reachability, the notification the app
  // was opened from) reach the new engine before any component sees it. Returns the new engine, or
  // null (after logging why) when the game could not start. Given by the app; null makes Launch()
  // a broken call.
  std::function<Engine*(bool fresh, const std::function<void(Engine&)>& prepare)> relaunch;
  // Receives the report lines (pass summary, failure with file and line). Null: stdout / stderr.
  std::function<void(const std::string&)> report;
};

struct ScriptResult {
  int exitCode = kScriptPassed;
  std::string message;  // "file:line: what failed" for exit codes 1 and 2; a summary for 0
  std::string file;     // where the failure was raised (may be a file the script loaded)
  int line = 0;         // 0 when unknown (a syntax error names its line in `message`)
  long long checks = 0;  // checks that passed
  long long frames = 0;  // frames the script advanced
};

// Runs the script to its end against a running engine (the first scene loaded). A Launch() in the
// script replaces the engine through options.relaunch; the last one stays with the app. Never
// throws; every outcome is a result.
ScriptResult RunScriptDetailed(Engine& engine, const ScriptRunOptions& options);
// The same, reporting through options.report; returns the exit code.
int RunScript(Engine& engine, const ScriptRunOptions& options);

}  // namespace kr
