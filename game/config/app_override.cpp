#include "game/config/app_override.h"

#include <vector>

#include "game/config/element_reader.h"

namespace kickramp {

namespace {

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  a.set_value(value.c_str());
}

}  // namespace

bool LocationIsIndia(std::string_view answer) { return answer.find("India") != std::string_view::npos; }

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
    std::vector<int> checked;
    if (!e.String("RotationType", v.RotationType) || !e.List("RotationType", checked) ||
        !e.String("RotationRewardType", v.RotationRewardType) || !e.List("RotationRewardType", checked))
      return e.Error();
  }
  {
    ElementReader e(appFileUrl, appGameData, "UnityAds");
    if (!e.String("ID", v.UnityAdsID)) return e.Error();
  }
  out = std::move(v);
  return std::nullopt;
}

std::optional<ConfigError> MergeAppOverride(pugi::xml_node commonGameData, const std::string& commonFileUrl,
                                            const AppOverride& values) {
  pugi::xml_node adType = commonGameData.child("AdType");
  if (!adType) return ConfigError{commonFileUrl, "AdType", "", "is missing, so the per-app rotations have no place"};
  SetAttribute(adType, "RotationType", values.RotationType);
  SetAttribute(adType, "RotationRewardType", values.RotationRewardType);
  pugi::xml_node unity = commonGameData.append_child("UnityAds");
  unity.append_attribute("ID").set_value(values.UnityAdsID.c_str());
  return std::nullopt;
}

}  // namespace kickramp
