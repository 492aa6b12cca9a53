// The per-app override file (the application identifier + ".xml" under the per-app base URL, root
// "GameData") and the IP-location rule that decides whether it applies.
//
//   "IP" "On"                               integer; 1 switches the IP rule on (absent: 0)
//   "AdType" "RotationType", "RotationRewardType"  lists of ad network codes
//   "UnityAds" "ID"                          the secondary network's game identifier for this app
//
// The override applies to everyone except players located in India while the switch is on. A
// per-app file that is not well-formed XML applies nothing, and the built-in rotations stay in force. It
// then replaces the common file's two "AdType" rotations and appends a "UnityAds" element with the
// per-app identifier as the last child of the common file's "GameData"; since only the first
// "UnityAds" is read, a common file with its own keeps its identifier.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "game/config/config_error.h"

namespace kickramp {

struct AppOverride {
  std::string RotationType;        // verbatim, checked to be a list
  std::string RotationRewardType;
  std::string UnityAdsID;
};

// The location service's answer names India as the caller's country: one of the JSON record's
// country fields ("country", "country_name", "countryCode", "country_code") is the name "India" or
// the code "IN", in any case. A region or a time zone never counts, nor a country whose name only
// begins alike ("British Indian Ocean Territory"). An answer that is not a JSON object counts when
// the whole text, trimmed, is that name or code.
bool LocationIsIndia(std::string_view answer);

// False exactly when the switch is 1 and the player is located in India.
bool OverrideApplies(int IPCheck, bool IPIN);

// `appGameData` is the per-app file's "GameData". Sets `IPCheck` from "IP" "On" when the element is
// there; an "IP" without a valid "On" is an error.
std::optional<ConfigError> ReadIpSwitch(pugi::xml_node appGameData, const std::string& appFileUrl, int& IPCheck);

// The values an override needs; every one is required, and the rotations must be lists.
std::optional<ConfigError> ReadAppOverride(pugi::xml_node appGameData, const std::string& appFileUrl, AppOverride& out);

// Writes the override into the common file's "GameData"; an error when it has no "AdType".
std::optional<ConfigError> MergeAppOverride(pugi::xml_node commonGameData, const std::string& commonFileUrl,
                                            const AppOverride& values);

}  // namespace kickramp
