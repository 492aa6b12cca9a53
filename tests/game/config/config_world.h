// Fixture of the configuration tests: the game test world (the game's data folder and a preference
// store) with a configuration server tree ("server/") in its folder, the net service, and
// the server reached either through file URLs or over HTTP on loopback (the engine's fixture
// server, which also records the paths asked for and can fail or replace any of them).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "engine/script/fixture_server.h"
#include "game/config/media_url.h"
#include "tests/game/game_world.h"

namespace kickramp::test {

class ConfigWorld {
 public:
  ConfigWorld() : world_(GameWorldOptions{.physics = false, .tweens = false}) {
    std::filesystem::create_directories(world_.Dir() + "/server");
    world_.S().SetString("net.reachability", "lan");
  }
  ConfigWorld(const ConfigWorld&) = delete;
  ConfigWorld& operator=(const ConfigWorld&) = delete;

  // A file of the server tree ("ads2018/allcomman.xml").
  void Write(const std::string& rel, const std::string& text) {
    const std::string path = world_.Dir() + "/server/" + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file of the repository's bundled server folder, copied into the tree.
  void CopyBundled(const std::string& rel, const std::string& as = {}) {
    const std::string to = world_.Dir() + "/server/" + (as.empty() ? rel : as);
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    std::filesystem::copy_file(std::string(KR_SOURCE_DIR) + "/content/server/" + rel, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string ServerPath(const std::string& rel) const { return world_.Dir() + "/server/" + rel; }
  std::string DataDir() const { return world_.DataDir(); }

  // Points the three addresses at the tree through file URLs.
  void UseFileUrls() { Point(FileUrl(world_.Dir() + "/server") + "/"); }
  // Serves the tree on loopback and points the three addresses at it.
  kr::FixtureServer& UseLoopback() {
    server_ = std::make_unique<kr::FixtureServer>();
    std::string error;
    EXPECT_TRUE(server_->Start(world_.Dir() + "/server", 0, error)) << error;
    Point(server_->BaseUrl() + "/");
    return *server_;
  }
  kr::FixtureServer& Server() { return *server_; }
  std::string BaseUrl() const { return base_; }

  kr::Settings& S() { return world_.S(); }
  kr::Engine& E() {
    if (!launched_) Launch();
    return world_.E();
  }
  kr::Prefs& P() { return world_.P(); }
  kr::Net& N() { return *E().GetService<kr::Net>(); }

  // A new engine over the same data folder: the next launch of the game.
  void Launch() {
    world_.Launch();
    launched_ = true;
    kr::Engine& e = world_.E();
    e.AddService(std::make_unique<kr::Net>(e.GetSettings(), e.Log()));
  }

  // Frames of 1/60 s until `done` holds (true) or `wallSeconds` of real time passed (false).
  // Between frames it waits briefly for the transfers, as a real frame would take its time.
  bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      E().Frame(1.0 / 60.0);
      N().Client().Wait(2);
    }
    return true;
  }
  // Runs until no request is in flight for a few frames in a row.
  void Settle(double wallSeconds = 10) {
    int quiet = 0;
    RunUntil([&] {
      quiet = N().Client().Pending() == 0 ? quiet + 1 : 0;
      return quiet >= 5;
    }, wallSeconds);
  }

 private:
  void Point(const std::string& base) {
    base_ = base;
    S().SetString("config.server_url", base);
    S().SetString("config.app_url", base + "apps/");
    S().SetString("config.location_url", base + "location");
  }

  // Declared first so that it goes last: the engine stops talking to it before it stops.
  std::unique_ptr<kr::FixtureServer> server_;
  GameWorld world_;
  bool launched_ = false;
  std::string base_;
};

}  // namespace kickramp::test
