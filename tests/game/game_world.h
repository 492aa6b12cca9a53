// The test world of the game tests: a temporary folder with the game's content, data, config and
// state folders, an Engine over them with a preference store on a file in the data folder, and
// frames of 1/60 s. By default it also runs physics and tweens. The fixtures of the folders
// (sound, menu, ads, configuration) build on it and add the services they need.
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

struct GameWorldOptions {
  bool realContent = false;  // the repository's content folder; otherwise an empty temporary one
  bool physics = true;       // add the physics world at launch
  bool tweens = true;        // add the tween service at launch
  kr::Settings settings;     // what the engine and its services read at launch
};

class GameWorld {
 public:
  explicit GameWorld(bool realContent = false) : GameWorld(GameWorldOptions{.realContent = realContent}) {}
  explicit GameWorld(GameWorldOptions options) : options_(std::move(options)) {
    char tmpl[] = "/tmp/kr_game_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    content_ = options_.realContent ? std::string(KR_SOURCE_DIR) + "/content" : dir_ + "/content";
    std::filesystem::create_directories(dir_ + "/content/scenes");
  }
  ~GameWorld() {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // A file of the content folder.
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(content_ + "/" + rel).parent_path());
    std::ofstream(content_ + "/" + rel, std::ios::binary) << text;
  }
  kr::Engine& E() {
    if (!engine_) Launch();
    return *engine_;
  }
  kr::Prefs& P() { return *E().GetService<kr::Prefs>(); }
  // The settings the next launch reads.
  kr::Settings& S() { return options_.settings; }
  // A new engine over the same folders: what the next launch of the game sees.
  void Launch() {
    engine_.reset();
    kr::Paths p;
    p.content = content_;
    p.data = DataDir();
    p.config = dir_ + "/config";
    p.state = dir_ + "/state";
    engine_ = std::make_unique<kr::Engine>(p, options_.settings);
    engine_->Log().SetConsoleLevel(kr::LogLevel::Off);
    kr::Paths::EnsureDir(p.data);
    engine_->AddService(std::make_unique<kr::Prefs>(p.data + "/prefs.sqlite", engine_->Log()));
    if (options_.physics) engine_->AddService(std::make_unique<kr::PhysicsWorld>(*engine_));
    if (options_.tweens) engine_->AddService(std::make_unique<kr::TweenService>(*engine_));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) E().Frame(1.0 / 60.0);
  }
  // Frames until `seconds` of real time have passed (game time follows at time scale 1).
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  const std::string& Content() const { return content_; }
  // The temporary folder that holds the others; a fixture may keep its own files in it.
  const std::string& Dir() const { return dir_; }
  std::string DataDir() const { return dir_ + "/data"; }

 private:
  GameWorldOptions options_;
  std::string dir_;
  std::string content_;
  std::unique_ptr<kr::Engine> engine_;
};

}  // namespace kickramp::test
