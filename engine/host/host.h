// Host: the device side of the game. Opens links, quits, takes the activity calls the game makes
// by name ("moveTaskToBack", "finish") and the web-view class's static share calls ("FBShare",
// "shareIt"), turns screen sleep off, answers device facts and the store's review request.
//
// On the desktop a link opens in the system browser: the opener (xdg-open) is started with
// posix_spawn, the link as its one argument, never through a shell. In headless runs nothing is
// started; links are logged. Either way every opened link and every host call is recorded, for
// scripts and tests.
//
// Settings:
//   app.id                 string  "com.kickramp.game"  application identifier
//   app.product_name       string  "Kickramp"           product name (notification titles)
//   host.link_opener       string  "xdg-open"           program that opens links on the desktop
//   host.graphics_memory_mb int    0                    graphics memory to report; 0 = detect
//                                                       (the GPU's VRAM on a window run, 1024 headless)
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/core/service.h"
#include "engine/core/value.h"

namespace kr {

class Engine;

struct HostCall {
  std::string target;    // "activity", "app" or the class name of a static call
  std::string method;    // "moveTaskToBack", "finish", "FBShare", "shareIt", "quit", "review"
  std::string argument;  // as Value::Describe() gives it; empty when none
};

struct DeviceFacts {
  int graphicsMemoryMb = 1024;
  std::string productName;
  std::string applicationId;
  std::string persistentDataPath;  // the data folder: preference store, downloaded videos
};

struct HostOptions {
  bool headless = false;  // log and record links instead of starting the opener
};

class Host : public Service {
 public:
  // Reads the settings above from `engine` (which must outlive the host).
  Host(Engine& engine, HostOptions options);
  ~Host() override;

  // Opens an allowed link (see link_policy.h); false, with a warning naming the link and the
  // reason, when it is refused or the opener cannot be started.
  bool OpenLink(const std::string& url);
  // Allowed links, in order (headless and desktop alike).
  const std::vector<std::string>& OpenedLinks() const { return links_; }

  void Quit();
  // The activity goes to the background: nothing to do on the desktop beyond recording it.
  void MoveToBack();
  // The activity ends: on the desktop the game quits.
  void Finish();
  // The host activity's operations by name: "moveTaskToBack" (a bool), "finish" (none). False with
  // an error logged for any other name.
  bool CallActivity(const std::string& method, const Value& argument = {});
  // Static calls on a host class by name with one argument: "FBShare" (the link to share; opened
  // on the desktop) and "shareIt" (the share reason; recorded). False with an error for others.
  bool CallStatic(const std::string& className, const std::string& method, const Value& argument);
  // Every call above, in order.
  const std::vector<HostCall>& Calls() const { return calls_; }
  void ClearRecords();

  // Whether the screen may dim and sleep while the game runs (the game turns it off at start).
  void SetScreenSleepAllowed(bool allowed);
  bool ScreenSleepAllowed() const { return sleep_allowed_; }

  const DeviceFacts& Facts() const { return facts_; }
  // Scripts stand in for another device's graphics memory (megabytes).
  void SetGraphicsMemoryMb(int mb) { facts_.graphicsMemoryMb = mb; }

  // The store's in-app review flow: there is none on the desktop; logged.
  void RequestStoreReview();

  // Collects finished opener processes; applies the screen-sleep choice once the window is up.
  void BeginFrame() override;

 private:
  void Record(std::string target, std::string method, std::string argument);
  bool ApplyScreenSleep();

  Engine& engine_;
  HostOptions options_;
  std::string opener_;
  DeviceFacts facts_;
  std::vector<std::string> links_;
  std::vector<HostCall> calls_;
  struct Child {
    pid_t pid;
    std::string url;
  };
  std::vector<Child> children_;
  bool sleep_allowed_ = true;
  bool sleep_pending_ = false;
};

}  // namespace kr
