// Where the remote configuration lives: the two base URLs of the configuration server and the
// IP-geolocation service, read from the settings in one place.
//
// Settings (docs/settings.md, "config"):
//   config.server_url    string  ""  configuration base URL (common file, menu-ad files);
//                                    "" = the bundled folder content/server/ as a file URL
//   config.app_url       string  ""  per-app base URL (the application identifier + ".xml");
//                                    "" = content/server/apps/
//   config.location_url  string  ""  geolocation service, asked with a GET of this + "/json";
//                                    "" = the bundled answer under content/server/location/
// A value that is not an http, https or file URL is logged as a warning naming the key and the
// default is used. Base URLs get a trailing "/" when they lack one.
#pragma once

#include <string>

#include "game/config/game_category.h"

namespace kr {
class Engine;
class Logger;
class Settings;
struct Paths;
}  // namespace kr

namespace kickramp {

struct ConfigAddresses {
  std::string serverUrl;    // ends with "/"
  std::string appUrl;       // ends with "/"
  std::string locationUrl;  // without a trailing "/"

  // `log` hears of bad values; null when another reader of the same settings reports them.
  static ConfigAddresses FromSettings(const kr::Settings& settings, const kr::Paths& paths, kr::Logger* log);

  // serverUrl + "ads2018/allcomman.xml"
  std::string AllCommonUrl() const;
  // serverUrl + "ads2018/" + the category's file
  std::string MenuAdUrl(GameCategory category) const;
  // appUrl + applicationId + ".xml"
  std::string AppFileUrl(const std::string& applicationId) const;
  // locationUrl + "/json"
  std::string LocationQueryUrl() const;
};

// The application identifier: the host's device facts when a host is installed, else the setting
// "app.id" with the host's default.
std::string ApplicationId(kr::Engine& engine);

}  // namespace kickramp
