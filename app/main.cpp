// kickramp: the game executable. Opens the window on the first scene, or runs headless with fixed
// 1/60 s frames (automation, checks, screenshots).
#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/app_options.h"
#include "app/install.h"
#include "engine/core/engine.h"
#include "engine/host/notification_scheduler.h"
#include "engine/render/renderer.h"
#include "engine/script/script_run.h"
#include "game/level/level_list_check.h"
#include "game/vehicle/vehicle_list.h"

namespace {

// The project version, written once in the top CMakeLists.txt.
constexpr const char* kVersion = KR_VERSION;

int CheckContent(kr::Engine& engine) {
  auto errors = engine.CheckContent();
  for (auto& e : errors) std::cerr << e.Describe() << "\n";
  // The level and vehicle lists against the scene list, the course files and the templates.
  auto listErrors = kickramp::CheckGameLevelList(engine);
  for (auto& e : kickramp::CheckGameVehicleList(engine)) listErrors.push_back(e);
  for (auto& e : listErrors) std::cerr << e << "\n";
  if (errors.empty() && listErrors.empty()) {
    std::cout << "content check: every scene, template and level loads\n";
    return 0;
  }
  std::cerr << "content check: " << errors.size() + listErrors.size() << " error(s)\n";
  return 1;
}

// Builds an engine over the run's folders, installs its services, lets `prepare` set device facts,
// and loads the first scene (or --scene). Null after printing why when the game cannot start.
std::unique_ptr<kr::Engine> StartEngine(const kr::Paths& paths, const kr::Settings& settings, const kr::AppOptions& opt,
                                        kr::LogLevel level, bool fresh, const std::function<void(kr::Engine&)>& prepare) {
  auto engine = std::make_unique<kr::Engine>(paths, settings);
  engine->Log().SetConsoleLevel(level);
  if (kr::Paths::EnsureDir(paths.state)) engine->Log().OpenFile(paths.state + "/kickramp.log");
  kr::Paths::EnsureDir(paths.data);
  kr::AppOptions o = opt;
  o.freshInstall = fresh;
  // `prepare` runs before the services are made, so settings a script set reach services that read
  // them at construction, and again after, for the facts that live in services (reachability,
  // ad policies); each of its steps skips a service that is not there yet.
  if (prepare) prepare(*engine);
  if (!kr::InstallServices(*engine, o)) return nullptr;
  if (prepare) prepare(*engine);
  std::string first = opt.scene;
  if (first.empty()) {
    const kr::SceneEntry* e = engine->Scenes().At(0);
    if (!e) {
      std::cerr << "the scene list is empty\n";
      return nullptr;
    }
    first = e->name;
  }
  if (!engine->LoadSceneNow(first)) {
    std::cerr << "cannot start on scene \"" << first << "\" (see the log above)\n";
    return nullptr;
  }
  return engine;
}

// A fresh install for a script's relaunch. Only a folder given with --data-dir is emptied; the
// player's own data folder is never wiped (its preference store is emptied by the prefs service).
void WipeDataFolder(const kr::Paths& paths, bool explicitDataDir) {
  if (!explicitDataDir) return;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(paths.data, ec)) std::filesystem::remove_all(entry.path(), ec);
}

bool WriteScreenshot(kr::Engine& engine, const std::string& file) {
  auto* r = engine.GetService<kr::Renderer>();
  if (!r) {
    std::cerr << "--screenshot: " << file << ": no renderer in this run (see the log)\n";
    return false;
  }
  std::string err;
  if (!r->SaveScreenshot(file, err)) {
    std::cerr << "--screenshot: " << err << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  kr::AppOptions opt;
  CLI::App cli{"Kickramp, a car-stunt driving game"};
  bool checkContent = false, version = false;
  cli.add_option("--scene", opt.scene, "Start on this scene instead of the first one");
  cli.add_flag("--headless", opt.headless, "No window; fixed 1/60 s frames");
  cli.add_option("--frames", opt.frames, "Stop after N frames");
  cli.add_option("--seconds", opt.seconds, "Stop after S seconds of frames");
  cli.add_option("--settings", opt.settingsFile, "Settings file (TOML)");
  cli.add_option("--data-dir", opt.dataDir, "Folder for the preference store and downloads");
  cli.add_option("--content", opt.content, "Run from this content folder or content archive (.zip)");
  cli.add_option("--screenshot", opt.screenshot, "Render offscreen and write a PNG at the end of the run");
  cli.add_option("--script", opt.script, "Run an automation script (Lua) and exit with its result");
  cli.add_option("--time-limit", opt.scriptTimeLimit, "Longest a script may run, in seconds of frames");
  cli.add_option("--log-level", opt.logLevel, "info, warning, error or off (console)");
  cli.add_option("--opened-from-notification", opt.openedFromNotification, "Start as if opened from a notification with this data");
  cli.add_flag("--list-notifications", opt.listNotifications, "List the scheduled local notifications and exit");
  cli.add_flag("--fresh", opt.freshInstall, "Start on an empty preference store");
  cli.add_flag("--check-content", checkContent, "Load every scene and template and report errors");
  cli.add_flag("--version", version, "Print the version");
  CLI11_PARSE(cli, argc, argv);
  if (version) {
    std::cout << "kickramp " << kVersion << "\n";
    return 0;
  }

  kr::Paths paths = kr::Paths::FromEnvironment(kr::DefaultContentDir());
  if (!opt.dataDir.empty()) paths.data = opt.dataDir;
  if (opt.listNotifications)
    return kr::ListNotifications(kr::NotificationDatabasePath(paths.data), std::cout, std::cerr);
  kr::Settings settings;
  std::string settingsFile = opt.settingsFile.empty() ? paths.config + "/settings.toml" : opt.settingsFile;
  std::string err;
  if (!settings.LoadFile(settingsFile, err)) {
    std::cerr << "settings: " << err << "\n";
    return 2;
  }

  // The command line over the setting over $KICKRAMP_CONTENT and the built-in folder.
  if (!opt.content.empty()) paths.content = opt.content;
  else if (std::string archive = settings.GetString("content.archive", ""); !archive.empty()) paths.content = archive;

  kr::LogLevel level;
  if (!kr::ParseLogLevel(opt.logLevel, level)) {
    std::cerr << "--log-level: unknown level " << opt.logLevel << "\n";
    return 2;
  }
  if (checkContent) {
    kr::Engine engine(paths, settings);
    engine.Log().SetConsoleLevel(level);
    return CheckContent(engine);
  }

  std::unique_ptr<kr::Engine> engine = StartEngine(paths, settings, opt, level, opt.freshInstall, nullptr);
  if (!engine) return 1;

  if (!opt.script.empty()) {
    kr::ScriptRunOptions so;
    so.file = opt.script;
    so.timeLimitSeconds = opt.scriptTimeLimit;
    so.relaunch = [&](bool fresh, const std::function<void(kr::Engine&)>& prepare) -> kr::Engine* {
      engine.reset();  // the old game ends before the new one opens the same files
      if (fresh) WipeDataFolder(paths, !opt.dataDir.empty());
      engine = StartEngine(paths, settings, opt, level, fresh, prepare);
      return engine.get();
    };
    int rc = kr::RunScript(*engine, so);
    if (engine && !opt.screenshot.empty()) WriteScreenshot(*engine, opt.screenshot);
    return rc;
  }

  // Frame loop. Headless: exactly 1/60 s per frame, as fast as the machine goes. Window: the real
  // frame time (the engine clamps it), paced by vsync or a small sleep.
  const double fixed = 1.0 / 60.0;
  auto last = std::chrono::steady_clock::now();
  double elapsed = 0;
  long long frames = 0;
  while (!engine->QuitRequested()) {
    if (opt.frames >= 0 && frames >= opt.frames) break;
    if (opt.seconds >= 0 && elapsed >= opt.seconds - 1e-9) break;
    double dt = fixed;
    if (!opt.headless) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
      if (frames == 0) dt = fixed;
    }
    engine->Frame(dt);
    elapsed += dt;
    ++frames;
    if (!opt.headless && dt < 0.004) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!opt.screenshot.empty() && !WriteScreenshot(*engine, opt.screenshot)) return 1;
  return engine->QuitRequested() ? engine->QuitCode() : 0;
}
