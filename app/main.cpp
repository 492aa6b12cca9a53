// kickramp: the game executable. Opens the window on the first scene, or runs headless with fixed
// 1/60 s frames (automation, checks, screenshots).
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstring>
#include <sstream>
#include <filesystem>
#include <functional>
#include <memory>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/app_options.h"
#include "app/content_check.h"
#include "app/install.h"
#include "app/settings_keys.h"
#include "engine/core/content_files.h"
#include "engine/core/engine.h"
#include "engine/host/notification_scheduler.h"
#include "engine/render/renderer.h"
#include "engine/script/script_run.h"
#include "game/level/level_list_check.h"
#include "game/ui/pages/page_set_check.h"
#include "game/vehicle/vehicle_list.h"

namespace {

// The project version, written once in the top CMakeLists.txt.
constexpr const char* kVersion = KR_VERSION;

constexpr long long kMaxFrames = 1000000000;  // some 190 days at 60 frames a second

// One code for every mistake in the command line, so a wrapper can tell "you asked wrong" from "the
// game failed"; 64 is the usual code for a usage error.
constexpr int kUsageErrorExit = 64;

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0   the run ended normally; a script passed; the content check found nothing\n"
    "  1   the game could not start or stopped on an error; a script check failed or hit its time\n"
    "      limit; the content check found errors\n"
    "  2   the script is broken (syntax error, unknown call, runtime error of Lua)\n"
    "  64  usage error: an unknown option, a bad value, a file or folder named on the command line\n"
    "      that is missing or unusable, a settings file that does not parse";

int UsageError(const std::string& message) {
  std::string line = message;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::cerr << "kickramp: " << line << " (see --help)\n";
  return kUsageErrorExit;
}

std::string Number(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// The numeric options CLI11 parsed: it takes "nan", "inf" and negative counts as numbers.
std::string CheckNumbers(const kr::AppOptions& o) {
  // -1 is "unbounded", the value the options start with.
  if (o.frames != -1 && (o.frames < 0 || o.frames > kMaxFrames))
    return "--frames: expected a whole number from 0 to " + std::to_string(kMaxFrames) + ", got " + std::to_string(o.frames);
  if (o.seconds != -1 && !(std::isfinite(o.seconds) && o.seconds >= 0))
    return "--seconds: expected a finite number of seconds, 0 or more, got " + Number(o.seconds);
  if (!(std::isfinite(o.scriptTimeLimit) && o.scriptTimeLimit > 0))
    return "--time-limit: expected a finite number of seconds above 0, got " + Number(o.scriptTimeLimit);
  return {};
}

// Empty when `dir` is (or can be made) a folder the game can write; otherwise why not.
std::string UsableFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "not a folder";
  fs::create_directories(dir, ec);
  if (ec) return "cannot make the folder (" + ec.message() + ")";
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::string("cannot write in it (") + std::strerror(errno) + ")";
  return {};
}

// The script session checks its time limit between Lua instructions and frames. A script stuck
// inside one call (a pattern match that backtracks for hours, a huge string operation) never
// reaches such a check; past the limit and a grace period this ends the process with the time
// limit's exit code. The preference store commits every write at once, so nothing is lost.
class ScriptBackstop {
 public:
  ScriptBackstop(std::string script, double limitSeconds)
      : thread_([this, script = std::move(script), limitSeconds] {
          const double grace = std::min(5.0, 1.0 + limitSeconds / 10);
          std::unique_lock lock(mutex_);
          auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds + grace);
          if (wake_.wait_until(lock, deadline, [this] { return disarmed_; })) return;
          std::fprintf(stderr, "FAIL %s: time limit of %g s reached inside one call of the script; the game was stopped\n",
                       script.c_str(), limitSeconds);
          std::fflush(stderr);
          std::_Exit(kr::kScriptCheckFailed);
        }) {}
  ~ScriptBackstop() { Disarm(); }
  void Disarm() {
    {
      std::lock_guard lock(mutex_);
      disarmed_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool disarmed_ = false;
  std::thread thread_;
};

int CheckContent(kr::Engine& engine) {
  // The level and vehicle lists against the scene list, the course files and the templates.
  auto listErrors = kickramp::CheckGameLevelList(engine);
  for (auto& e : kickramp::CheckGameVehicleList(engine)) listErrors.push_back(e);
  // Every page set's transition table against its pages and its controller's operations.
  for (auto& e : kickramp::CheckGamePageSets(engine)) listErrors.push_back(e);
  // The vehicle holder and the showrooms instantiate the vehicles' templates from the list.
  std::vector<std::string> vehicleTemplates;
  kickramp::VehicleList vehicles;
  if (std::string why; kickramp::LoadVehicleList(engine, vehicles, why))
    for (const auto& v : vehicles.vehicles) vehicleTemplates.push_back(v.templatePath);
  return kr::RunContentCheck(engine, listErrors, vehicleTemplates, std::cout, std::cerr);
}

// Builds an engine over the run's folders, installs its services, lets `prepare` set device facts,
// and loads the first scene (or --scene). Null after printing why when the game cannot start.
std::unique_ptr<kr::Engine> StartEngine(const kr::Paths& paths, const kr::Settings& settings, const kr::AppOptions& opt,
                                        kr::LogLevel level, bool fresh, const std::function<void(kr::Engine&)>& prepare) {
  auto engine = std::make_unique<kr::Engine>(paths, settings);
  engine->Log().SetConsoleLevel(level);
  if (kr::Paths::EnsureDir(paths.state)) engine->Log().OpenFile(paths.state + "/kickramp.log");
  kr::WarnUnknownSettings(engine->GetSettings(), engine->Log());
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
  cli.add_option("--frames", opt.frames, "Stop after N frames (0 to " + std::to_string(kMaxFrames) + ")");
  cli.add_option("--seconds", opt.seconds, "Stop after S seconds of frames (a finite number, 0 or more)");
  cli.add_option("--settings", opt.settingsFile, "Settings file (TOML); it must exist");
  cli.add_option("--data-dir", opt.dataDir, "Folder for the preference store and downloads; made when missing");
  cli.add_option("--content", opt.content, "Run from this content folder or content archive (.zip)");
  cli.add_option("--screenshot", opt.screenshot, "Render offscreen and write a PNG at the end of the run");
  cli.add_option("--script", opt.script, "Run an automation script (Lua) and exit with its result");
  cli.add_option("--time-limit", opt.scriptTimeLimit, "Longest a script may run, in seconds of frames and of wall time (above 0)");
  cli.add_option("--log-level", opt.logLevel, "info, warning, error or off (console)");
  cli.add_option("--opened-from-notification", opt.openedFromNotification, "Start as if opened from a notification with this data");
  cli.add_flag("--list-notifications", opt.listNotifications, "List the scheduled local notifications and exit");
  cli.add_flag("--fresh", opt.freshInstall, "Start on an empty preference store");
  cli.add_flag("--check-content", checkContent, "Load every scene and template and report errors");
  cli.add_flag("--version", version, "Print the version");
  cli.footer(kExitCodes);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }
  if (version) {
    std::cout << "kickramp " << kVersion << "\n";
    return 0;
  }
  if (std::string why = CheckNumbers(opt); !why.empty()) return UsageError(why);
  if (!opt.script.empty() && !std::filesystem::is_regular_file(opt.script))
    return UsageError("--script: " + opt.script + (std::filesystem::is_directory(opt.script) ? " is a folder, not a script" : ": no such file"));

  kr::Paths paths = kr::Paths::FromEnvironment(kr::DefaultContentDir());
  if (!opt.dataDir.empty()) {
    if (std::string why = UsableFolder(opt.dataDir); !why.empty()) return UsageError("--data-dir: " + opt.dataDir + ": " + why);
    paths.data = opt.dataDir;
  }
  if (opt.listNotifications)
    return kr::ListNotifications(kr::NotificationDatabasePath(paths.data), std::cout, std::cerr);
  kr::Settings settings;
  std::string settingsFile = opt.settingsFile.empty() ? paths.config + "/settings.toml" : opt.settingsFile;
  if (!opt.settingsFile.empty() && !std::filesystem::is_regular_file(settingsFile))
    return UsageError("--settings: " + settingsFile +
                      (std::filesystem::is_directory(settingsFile) ? " is a folder, not a settings file" : ": no such file"));
  std::string err;
  if (!settings.LoadFile(settingsFile, err)) return UsageError("settings: " + err);

  // The command line over the setting over $KICKRAMP_CONTENT and the built-in folder.
  if (!opt.content.empty()) paths.content = opt.content;
  else if (std::string archive = settings.GetString("content.archive", ""); !archive.empty()) paths.content = archive;

  kr::LogLevel level;
  if (!kr::ParseLogLevel(opt.logLevel, level))
    return UsageError("--log-level: unknown level \"" + opt.logLevel + "\" (info, warning, error or off)");
  if (!opt.scene.empty()) {
    kr::SceneList scenes;
    std::string listFile = paths.Content("scenes/scenes.json"), text;
    auto content = kr::ContentFiles::Open(paths.content, err);
    if (content && content->Read("scenes/scenes.json", text, err) && scenes.Parse(text, listFile, err) &&
        scenes.IndexOf(opt.scene) < 0) {
      std::string names;
      for (const auto& e : scenes.Entries()) names += (names.empty() ? "\"" : ", \"") + e.name + "\"";
      return UsageError("--scene: no scene \"" + opt.scene + "\" in " + listFile + "; the scenes are " + names);
    }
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
    ScriptBackstop backstop(opt.script, opt.scriptTimeLimit);
    int rc = kr::RunScript(*engine, so);
    backstop.Disarm();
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
    // Start-up ends here (bench/level.cpp times a launch to this line).
    if (frames == 1) engine->Log().Info("start-up: first frame done");
    if (!opt.headless && dt < 0.004) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!opt.screenshot.empty() && !WriteScreenshot(*engine, opt.screenshot)) return 1;
  return engine->QuitRequested() ? engine->QuitCode() : 0;
}
