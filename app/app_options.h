// What the command line asked of this run. Filled by main(), read by the app and by the modules'
// installers (app/install.cpp).
#pragma once

#include <string>

namespace kr {

struct AppOptions {
  std::string scene;            // --scene NAME: start on this scene instead of the first
  bool headless = false;        // --headless: no window, fixed 1/60 s frames
  long long frames = -1;        // --frames N: stop after N frames (headless); -1 unbounded
  double seconds = -1;          // --seconds S: stop after S real seconds of frames; -1 unbounded
  std::string settingsFile;     // --settings FILE
  std::string dataDir;          // --data-dir DIR
  std::string content;          // --content PATH: the content folder or archive (.zip) to run from
  std::string screenshot;       // --screenshot FILE: render offscreen and write a PNG at the end
  std::string script;           // --script FILE.lua: run an automation script, exit with its result
  double scriptTimeLimit = 600; // --time-limit S: a script running longer (real seconds of frames) fails
  std::string logLevel = "warning";
  std::string openedFromNotification;  // --opened-from-notification DATA
  bool listNotifications = false;      // --list-notifications
  bool freshInstall = false;           // --fresh: start on an empty preference store
};

}  // namespace kr
