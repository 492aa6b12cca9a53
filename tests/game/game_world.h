// Fixture of the game tests: an Engine with a preference store on a temporary file, physics and
// tweens, the real content folder (scenes, templates, levels) or a temporary one the test fills,
// and frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_service.h"

namespace kickramp::test {

class GameWorld {
 public:
  // `realContent`: the repository's content folder; otherwise an empty temporary one.
  explicit GameWorld(bool realContent = false) {
    char tmpl[] = "/tmp/kr_game_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    content_ = realContent ? std::string(KR_SOURCE_DIR) + "/content" : dir_ + "/content";
    std::filesystem::create_directories(dir_ + "/content/scenes");
  }
  ~GameWorld() {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(content_ + "/" + rel).parent_path());
    std::ofstream(content_ + "/" + rel) << text;
  }
  kr::Engine& E() {
    if (!engine_) Launch();
    return *engine_;
  }
  kr::Prefs& P() { return *E().GetService<kr::Prefs>(); }
  // A new engine over the same preference file: what the next launch of the game sees.
  void Launch() {
    engine_.reset();
    kr::Paths p;
    p.content = content_;
    p.data = dir_ + "/data";
    p.config = dir_ + "/config";
    p.state = dir_ + "/state";
    engine_ = std::make_unique<kr::Engine>(p, kr::Settings{});
    engine_->Log().SetConsoleLevel(kr::LogLevel::Off);
    engine_->AddService(std::make_unique<kr::Prefs>(dir_ + "/data/prefs.sqlite", engine_->Log()));
    engine_->AddService(std::make_unique<kr::PhysicsWorld>(*engine_));
    engine_->AddService(std::make_unique<kr::TweenService>(*engine_));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) E().Frame(1.0 / 60.0);
  }
  // Frames until `seconds` of real time have passed (game time follows at time scale 1).
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  const std::string& Content() const { return content_; }

 private:
  std::string dir_;
  std::string content_;
  std::unique_ptr<kr::Engine> engine_;
};

}  // namespace kickramp::test
