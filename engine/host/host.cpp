/*
 * Carries out the requests that reach outside the game: opening links, quitting, activity and
 * static calls made by name, and the screen-sleep choice. CallActivity and CallStatic turn names
 * into the same methods direct callers use. Record appends to calls_ and OpenLink to links_, and
 * both lists grow until ClearRecords. OpenLink starts the opener without waiting for it, so
 * BeginFrame has to run afterwards to collect the process; a sleep choice made before SDL video is
 * up also waits for BeginFrame.
 */
#include "engine/host/host.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/host/link_policy.h"
#include "engine/sdl/sdl.h"

extern char** environ;

namespace kr {

namespace {

// The largest VRAM a DRM driver reports (amdgpu and others expose it in sysfs); 0 when none does.
int DetectVramMb() {
  std::error_code ec;
  long long best = 0;
  // With `ec` a missing or unreadable folder gives an empty iteration instead of an exception, so
  // the result stays 0.
  for (auto& card : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
    std::ifstream f(card.path() / "device" / "mem_info_vram_total");
    long long bytes = 0;
    // Entries without the file, such as connectors, fail this read and are skipped. With several
    // cards the largest wins: 8589934592 bytes become 8192 MB.
    if (f >> bytes) best = std::max(best, bytes);
  }
  return int(best / (1024 * 1024));
}

}  // namespace

Host::Host(Engine& engine, HostOptions options) : engine_(engine), options_(options) {
  const Settings& s = engine.GetSettings();
  opener_ = s.GetString("host.link_opener", "xdg-open");
  facts_.applicationId = s.GetString("app.id", "com.kickramp.game");
  facts_.productName = s.GetString("app.product_name", "Kickramp");
  facts_.persistentDataPath = engine.GetPaths().data;
  long long mb = s.GetInt("host.graphics_memory_mb", 0);
  if (mb < 0) {
    engine.Log().Warning("settings: host.graphics_memory_mb must be 0 (detect) or more, got " + std::to_string(mb) +
                         "; detecting");
    mb = 0;
  }
  // A negative setting was turned into 0 above, so it reaches detection too. If detection finds
  // nothing, mb stays 0 and the 1024 below applies to window runs as well.
  if (mb == 0 && !options_.headless) mb = DetectVramMb();
  // Headless runs report a fixed middle value so scripts give the same result on every machine.
  facts_.graphicsMemoryMb = mb > 0 ? int(mb) : 1024;
}

Host::~Host() = default;

void Host::Record(std::string target, std::string method, std::string argument) {
  calls_.push_back({std::move(target), std::move(method), std::move(argument)});
}

void Host::ClearRecords() {
  links_.clear();
  calls_.clear();
}

bool Host::OpenLink(const std::string& url) {
  Logger& log = engine_.Log();
  LinkCheck check = CheckLink(url);
  if (!check.allowed) {
    log.Warning("host: link refused (" + check.reason + "): " + LinkForLog(url));
    return false;
  }
  // Recorded before the start is attempted, so a link stays in OpenedLinks() even when the opener
  // cannot be started.
  links_.push_back(url);
  if (options_.headless) {
    log.Info("host: open link " + url);
    return true;
  }
  // argv needs writable char pointers, hence the local copies; they only have to live until
  // posix_spawnp returns.
  std::string program = opener_;
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
  if (rc != 0) {
    log.Warning("host: cannot start " + program + " for " + url + ": " + std::strerror(rc));
    return false;
  }
  log.Info("host: opened " + url + " with " + program);
  children_.push_back({pid, url});
  return true;
}

void Host::Quit() {
  Record("app", "quit", "");
  engine_.Log().Info("host: quit");
  engine_.RequestQuit(0);
}

void Host::MoveToBack() {
  Record("activity", "moveTaskToBack", "true");
  engine_.Log().Info("host: moveTaskToBack (nothing to do on this platform)");
}

void Host::Finish() {
  Record("activity", "finish", "");
  engine_.Log().Info("host: finish");
  engine_.RequestQuit(0);
}

bool Host::CallActivity(const std::string& method, const Value& argument) {
  if (method == "moveTaskToBack") {
    MoveToBack();
    return true;
  }
  if (method == "finish") {
    Finish();
    return true;
  }
  engine_.Log().Error("host: the activity has no operation \"" + method + "\"");
  return false;
}

bool Host::CallStatic(const std::string& className, const std::string& method, const Value& argument) {
  Logger& log = engine_.Log();
  if (method == "FBShare") {
    if (!argument.Is<std::string>()) {
      log.Error("host: " + className + ".FBShare takes the link to share, got " + argument.Describe());
      return false;
    }
    // Recorded before the link is checked, so a refused share still appears in Calls() though not
    // in OpenedLinks(). The raw string is kept here, while shareIt records the Describe() form.
    Record(className, method, argument.As<std::string>());
    return OpenLink(argument.As<std::string>());
  }
  if (method == "shareIt") {
    Record(className, method, argument.Describe());
    log.Info("host: " + className + ".shareIt(" + argument.Describe() + "): no share sheet on this platform");
    return true;
  }
  log.Error("host: " + className + " has no static method \"" + method + "\"");
  return false;
}

// False means the choice did not reach SDL: a headless run, or video not initialised yet. It reads
// sleep_allowed_ when called, so a delayed attempt applies the latest choice.
bool Host::ApplyScreenSleep() {
  if (options_.headless || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (sleep_allowed_)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
  return true;
}

void Host::SetScreenSleepAllowed(bool allowed) {
  sleep_allowed_ = allowed;
  engine_.Log().Info(std::string("host: screen sleep ") + (allowed ? "allowed" : "off"));
  // Headless runs never get a video window to wait for, so nothing is left pending there.
  sleep_pending_ = !ApplyScreenSleep() && !options_.headless;
}

void Host::RequestStoreReview() {
  Record("app", "review", "");
  engine_.Log().Info("host: store review requested; this platform has no in-app review flow");
}

void Host::BeginFrame() {
  if (sleep_pending_ && ApplyScreenSleep()) sleep_pending_ = false;
  for (std::size_t i = 0; i < children_.size();) {
    int status = 0;
    // WNOHANG keeps the frame from blocking: 0 means the opener is still running. Any other
    // result, including an error, drops the entry below, as there is nothing left to wait for.
    pid_t r = waitpid(children_[i].pid, &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    if (r > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0)
      engine_.Log().Warning("host: " + opener_ + " exited with code " + std::to_string(WEXITSTATUS(status)) +
                            " for " + children_[i].url);
    else if (r > 0 && WIFSIGNALED(status))
      engine_.Log().Warning("host: " + opener_ + " was killed by signal " + std::to_string(WTERMSIG(status)) +
                            " for " + children_[i].url);
    // The next child moves into slot i, so i is not advanced here.
    children_.erase(children_.begin() + std::ptrdiff_t(i));
  }
}

}  // namespace kr
