// Shared fixture of the core tests: an Engine over a temporary content folder the test fills.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace kr::test {

class TestWorld {
 public:
  TestWorld() {
    char tmpl[] = "/tmp/kr_core_test_XXXXXX";
    // mkdtemp writes the unique name into the array it is given, so the template has to be a
    // writable local and not a string literal.
    dir_ = mkdtemp(tmpl);
    std::filesystem::create_directories(dir_ + "/scenes");
    std::filesystem::create_directories(dir_ + "/templates");
  }
  ~TestWorld() {
    // The engine goes first, while the folder its paths point into still exists.
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + rel).parent_path());
    std::ofstream(dir_ + "/" + rel) << text;
  }
  // Builds the engine on first use, which lets a test write its content before the engine sees the
  // folder. Later calls return the same one.
  Engine& E() {
    if (!engine_) {
      Paths p;
      p.content = dir_;
      p.data = dir_ + "/data";
      p.config = dir_ + "/config";
      p.state = dir_ + "/state";
      engine_ = std::make_unique<Engine>(p, Settings{});
      engine_->Log().SetConsoleLevel(LogLevel::Off);
    }
    return *engine_;
  }
  void Frames(int n) {
    // A fixed step makes time independent of the machine: 60 frames are one second.
    for (int i = 0; i < n; ++i) E().Frame(1.0 / 60.0);
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace kr::test
