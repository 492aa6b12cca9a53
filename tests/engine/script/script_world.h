// Shared fixture of the script tests: an Engine over a temporary content folder with a probe
// component, and a helper that runs a script text and keeps its report.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/script/script_run.h"

namespace kr::test {

class ScriptWorld {
 public:
  ScriptWorld() {
    char tmpl[] = "/tmp/kr_script_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::create_directories(dir_ + "/content/scenes");
  }
  ~ScriptWorld() {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + rel).parent_path());
    std::ofstream(dir_ + "/" + rel) << text;
  }
  Engine& E() {
    if (!engine_) {
      Paths p;
      p.content = dir_ + "/content";
      p.data = dir_ + "/data";
      p.config = dir_ + "/config";
      p.state = dir_ + "/state";
      std::filesystem::create_directories(p.data);
      engine_ = std::make_unique<Engine>(p, Settings{});
      engine_->Log().SetConsoleLevel(LogLevel::Off);
    }
    return *engine_;
  }
  // A new engine over the same folders, as the app builds one for a launch: `install` adds the
  // services, `prepare` runs before `scene` loads. Returns null when the scene does not load.
  Engine* Relaunch(const std::function<void(Engine&)>& install, const std::function<void(Engine&)>& prepare,
                   const std::string& scene) {
    engine_.reset();
    Engine& e = E();
    if (install) install(e);
    if (prepare) prepare(e);
    return e.LoadSceneNow(scene) ? &e : nullptr;
  }
  // Runs `source` as if it were the file scripts/<name> under the test folder.
  ScriptResult Run(const std::string& source, ScriptRunOptions o = {}) {
    if (o.file.empty()) o.file = dir_ + "/scripts/test.lua";
    o.source = source;
    if (o.timeLimitSeconds == 600) o.timeLimitSeconds = 120;
    report_.clear();
    o.report = [this](const std::string& line) { report_ += line + "\n"; };
    return RunScriptDetailed(E(), o);
  }
  const std::string& Report() const { return report_; }
  const std::string& Dir() const { return dir_; }
  std::string ScriptFile() const { return dir_ + "/scripts/test.lua"; }

 private:
  std::string dir_;
  std::string report_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace kr::test
