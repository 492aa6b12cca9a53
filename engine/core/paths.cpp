/*
 * Works out the program's folders from environment variables, with fallbacks under the home
 * folder, and creates a folder on request.
 */
#include "engine/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kr {

static std::string XdgDir(const char* var, const char* fallbackUnderHome) {
  const char* v = std::getenv(var);
  // A variable set to an empty string counts as unset; without HOME as well, the config folder
  // becomes ./.config/kickramp.
  if (v && *v) return std::string(v) + "/kickramp";
  const char* home = std::getenv("HOME");
  std::string h = home && *home ? home : ".";
  return h + "/" + fallbackUnderHome + "/kickramp";
}

Paths Paths::FromEnvironment(const std::string& contentDir) {
  Paths p;
  p.content = contentDir;
  p.config = XdgDir("XDG_CONFIG_HOME", ".config");
  p.data = XdgDir("XDG_DATA_HOME", ".local/share");
  p.state = XdgDir("XDG_STATE_HOME", ".local/state");
  return p;
}

bool Paths::EnsureDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories returns false for a folder that already exists, so success is judged by
  // whether a folder stands there now.
  return std::filesystem::is_directory(dir, ec);
}

std::string DefaultContentDir() {
  if (const char* v = std::getenv("KICKRAMP_CONTENT"); v && *v) return v;
#ifdef KR_CONTENT_DIR
  if (std::filesystem::is_directory(KR_CONTENT_DIR)) return KR_CONTENT_DIR;
#endif
  return "content";
}

}  // namespace kr
