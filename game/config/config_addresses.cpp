/*
 * Turns three settings into the base addresses of the configuration server, the per-app files and
 * the location service, then builds each request address by plain string joining. FromSettings
 * takes a setting when its scheme is accepted and otherwise a file URL below the content folder.
 * It also fixes the trailing slashes, which the address builders rely on without checking again.
 */
#include "game/config/config_addresses.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/host/host.h"
#include "game/config/media_url.h"

namespace kickramp {

namespace {

constexpr const char* kServerKey = "config.server_url";
constexpr const char* kAppKey = "config.app_url";
constexpr const char* kLocationKey = "config.location_url";
// The host's own default for "app.id" (engine/host/host.h).
constexpr const char* kDefaultApplicationId = "com.kickramp.game";

std::string BundledUrl(const kr::Paths& paths, const std::string& relative) {
  std::error_code ec;
  // A file URL needs an absolute path; if the working directory cannot be resolved, the content
  // path is used as configured.
  std::filesystem::path dir = std::filesystem::absolute(paths.content, ec);
  if (ec) dir = paths.content;
  return FileUrl((dir.lexically_normal() / relative).string());
}

std::string Read(const kr::Settings& settings, kr::Logger* log, const char* key, std::string fallback) {
  std::string v = settings.GetString(key, "");
  if (v.empty()) return fallback;
  const std::string scheme = UrlScheme(v);
  if (scheme != "http" && scheme != "https" && scheme != "file") {
    if (log)
      log->Warning(std::string("settings: ") + key + " \"" + v + "\" is not an http, https or file URL; using " + fallback);
    return fallback;
  }
  return v;
}

std::string WithSlash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// Drops every trailing slash, so joining "/json" gives exactly one.
std::string WithoutSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

ConfigAddresses ConfigAddresses::FromSettings(const kr::Settings& settings, const kr::Paths& paths, kr::Logger* log) {
  ConfigAddresses a;
  a.serverUrl = WithSlash(Read(settings, log, kServerKey, BundledUrl(paths, "server/")));
  a.appUrl = WithSlash(Read(settings, log, kAppKey, BundledUrl(paths, "server/apps/")));
  a.locationUrl = WithoutSlash(Read(settings, log, kLocationKey, BundledUrl(paths, "server/location")));
  return a;
}

std::string ConfigAddresses::AllCommonUrl() const { return serverUrl + "ads2018/allcomman.xml"; }

std::string ConfigAddresses::MenuAdUrl(GameCategory category) const {
  return serverUrl + "ads2018/" + MenuAdFileName(category);
}

std::string ConfigAddresses::AppFileUrl(const std::string& applicationId) const {
  return appUrl + applicationId + ".xml";
}

std::string ConfigAddresses::LocationQueryUrl() const { return locationUrl + "/json"; }

std::string ApplicationId(kr::Engine& engine) {
  if (const kr::Host* host = engine.GetService<kr::Host>()) return host->Facts().applicationId;
  return engine.GetSettings().GetString("app.id", kDefaultApplicationId);
}

}  // namespace kickramp
