// Where files go: XDG base folders, overridable from the command line.
// config: settings.toml; data: preference store, downloads; state: logs.
#pragma once

#include <string>

namespace kr {

struct Paths {
  std::string content;   // the shipped content folder (scenes, templates, levels, sounds, ...)
  std::string config;    // $XDG_CONFIG_HOME/kickramp or ~/.config/kickramp
  std::string data;      // $XDG_DATA_HOME/kickramp or ~/.local/share/kickramp; --data-dir replaces it
  std::string state;     // $XDG_STATE_HOME/kickramp or ~/.local/state/kickramp

  // Fills the XDG folders from the environment (does not create them).
  static Paths FromEnvironment(const std::string& contentDir);
  // Creates a folder and its parents; returns false when it cannot.
  static bool EnsureDir(const std::string& dir);
  // content + "/" + relative
  std::string Content(const std::string& relative) const { return content + "/" + relative; }
};

// The content folder: $KICKRAMP_CONTENT, else content/ beside the executable's source tree
// (compiled in), else ./content.
std::string DefaultContentDir();

}  // namespace kr
