/*
 * Decides whether the per-app values apply to this player, reads them and writes them into the
 * common file's XML tree. The merge changes the parsed document rather than a config structure, so
 * it has to run before the common values are read from that tree. Failures come back as a
 * ConfigError, and an empty optional means success.
 */
#include "game/config/app_override.h"

#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/element_reader.h"

namespace kickramp {

namespace {

// Reuses an existing attribute, since appending unconditionally would leave two of the same name
// and a lookup by name would still find the old one.
void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  a.set_value(value.c_str());
}

}  // namespace

bool LocationIsIndia(std::string_view answer) {
  const auto names = [](std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    std::string lower(v);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "india" || lower == "in";
  };
  // Parsing with exceptions off yields a discarded value for bad JSON. A bare India is not valid
  // JSON and is compared as plain text, a quoted "IN" is compared as a string, and a number or an
  // array counts as no match.
  const nlohmann::json record = nlohmann::json::parse(answer, nullptr, false);
  if (record.is_discarded()) return names(answer);
  if (record.is_string()) return names(record.get_ref<const std::string&>());
  if (!record.is_object()) return false;
  for (const char* field : {"country", "country_name", "countryCode", "country_code"}) {
    const auto it = record.find(field);
    // A field that is absent, not a string or names another country does not end the search; one
    // matching field is enough.
    if (it != record.end() && it->is_string() && names(it->get_ref<const std::string&>())) return true;
  }
  return false;
}

bool OverrideApplies(int IPCheck, bool IPIN) { return !(IPCheck == 1 && IPIN); }

std::optional<ConfigError> ReadIpSwitch(pugi::xml_node appGameData, const std::string& appFileUrl, int& IPCheck) {
  ElementReader e(appFileUrl, appGameData, "IP");
  if (e.Present() && !e.Int("On", IPCheck)) return e.Error();
  return std::nullopt;
}

std::optional<ConfigError> ReadAppOverride(pugi::xml_node appGameData, const std::string& appFileUrl, AppOverride& out) {
  AppOverride v;
  {
    ElementReader e(appFileUrl, appGameData, "AdType");
    // Receives the parsed lists only to prove that they parse; the raw text is what the merge
    // writes back.
    std::vector<int> checked;
    if (!e.String("RotationType", v.RotationType) || !e.List("RotationType", checked) ||
        !e.String("RotationRewardType", v.RotationRewardType) || !e.List("RotationRewardType", checked))
      return e.Error();
  }
  {
    ElementReader e(appFileUrl, appGameData, "UnityAds");
    if (!e.String("ID", v.UnityAdsID)) return e.Error();
  }
  // Assigned only after every value has been read, so an error leaves the caller's structure
  // untouched.
  out = std::move(v);
  return std::nullopt;
}

std::optional<ConfigError> MergeAppOverride(pugi::xml_node commonGameData, const std::string& commonFileUrl,
                                            const AppOverride& values) {
  pugi::xml_node adType = commonGameData.child("AdType");
  // Checked before anything is written, so this error leaves the common document unchanged.
  if (!adType) return ConfigError{commonFileUrl, "AdType", "", "is missing, so the per-app rotations have no place"};
  SetAttribute(adType, "RotationType", values.RotationType);
  SetAttribute(adType, "RotationRewardType", values.RotationRewardType);
  pugi::xml_node unity = commonGameData.append_child("UnityAds");
  unity.append_attribute("ID").set_value(values.UnityAdsID.c_str());
  return std::nullopt;
}

}  // namespace kickramp
