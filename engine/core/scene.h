// Scenes: the scene list kept in content (content/scenes/scenes.json) and background loads.
//
// scenes.json: { "scenes": [ { "name": "Start", "file": "scenes/start.json" }, ... ] }
// The index of a scene is its position in that list.
#pragma once

#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace kr {

struct SceneEntry {
  std::string name;
  std::string file;  // content path of the scene file
};

class SceneList {
 public:
  // Reads the list; false with `error` naming the file and the entry when it is malformed.
  bool Load(const std::string& path, std::string& error);
  // The same from the list's text; `name` names it in errors.
  bool Parse(const std::string& text, const std::string& name, std::string& error);
  void Add(SceneEntry e) { entries_.push_back(std::move(e)); }
  int IndexOf(const std::string& name) const;  // -1 when unknown
  const SceneEntry* At(int index) const;
  const std::vector<SceneEntry>& Entries() const { return entries_; }

 private:
  std::vector<SceneEntry> entries_;
};

class SceneBuild;  // engine-internal staged build of a scene file

// A background scene load. Progress rises over several frames while the scene is built in the
// background; the switch happens at the end of the frame in which building completes, after which
// Done() is true and Progress() is 1. A held load (Engine::PrepareSceneAsync) stays built at 0.9
// until it is let go, so a scene can be ready before the moment it is wanted.
struct SceneLoadOp {
  std::string name;
  int index = -1;      // in the scene list; -1 for a scene loaded from a file outside it
  std::string file;    // the scene file when it is not in the scene list (scripts' fixtures)
  float progress = 0;  // 0..1
  bool done = false;
  bool failed = false;  // the scene file could not be loaded; the current scene stays
  bool held = false;    // built but not switched to until released
  std::string error;
  std::unique_ptr<SceneBuild> build;
  ~SceneLoadOp();
  // The share of the scene's objects built so far (0..1): what a loading bar shows. It reaches 1
  // when the scene is ready, held or not (the engine keeps the last tenth of `progress` for the
  // switch itself).
  float Built() const { return done ? 1.f : progress / 0.9f; }
};

class SceneLoadHandle {
 public:
  SceneLoadHandle() = default;
  explicit SceneLoadHandle(std::shared_ptr<SceneLoadOp> op) : op_(std::move(op)) {}
  bool Valid() const { return op_ != nullptr; }
  float Progress() const { return op_ ? op_->progress : 0.f; }
  bool Done() const { return op_ && op_->done; }
  bool Failed() const { return op_ && op_->failed; }
  float Built() const { return op_ ? op_->Built() : 0.f; }
  const std::shared_ptr<SceneLoadOp>& Op() const { return op_; }

  bool await_ready() const noexcept { return !op_ || op_->done || op_->failed; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& w = h.promise().Wait();
    w = {};
    w.kind = RoutineWait::Kind::SceneLoad;
    w.load = op_;
  }
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<SceneLoadOp> op_;
};

}  // namespace kr
