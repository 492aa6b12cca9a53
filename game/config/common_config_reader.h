// Reading the common configuration file into CommonConfig: the one place where its elements are
// looked up, checked and applied.
//
// The children of "GameData" are read in this order: "PopUpLvls", "Coins", "FBAds", "UnityAds",
// "AppReview", "AdType", "Desc", "Addelay", "shareLink", "AdIn", "GamesAds", "MiniGamesAds". The
// order matters: "FBAds" decides whether code 4 stays in the rotations of "AdType", and the caller
// acts at two points inside "AdIn" (the steps below).
//
// Each value is applied as soon as it has been read, and each is applied whole: a list that does
// not parse leaves its target as it was. The first missing required element or attribute, or the
// first value that does not parse, stops the read there and is returned; everything applied before
// it stays, nothing after it is applied, and the later steps are not called. Lists longer than the
// page slots of "AdIn" fill every slot and then stop the read the same way.
//
// Video addresses are resolved against `fileUrl` (media_url.h); a refused one becomes "" in its
// list, so the lists stay parallel, and is reported through Warning.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "game/config/common_config.h"
#include "game/config/config_error.h"

namespace kickramp {

enum class VideoAdKind { Game, MiniGame };

// What the reader hands to its caller on the way, in file order. Unset steps are skipped.
struct CommonReadSteps {
  // Right after "AdIn" "MenuAdInPages" (whether or not it is present): the menu-scene check.
  std::function<void()> MenuSceneCheck;
  // Right after "AdIn" "IsMenuAdOnlyOnce": the rotations restart on the new lists.
  std::function<void()> RestartRotations;
  // Each "FileName"N of "GamesAds" and "MiniGamesAds", N counted from 1, with the attribute's text
  // as it stands (the caller checks that it is a plain file name).
  std::function<void(VideoAdKind kind, int n, const std::string& value)> VideoFileName;
  // Something in the file was not used but did not stop the read.
  std::function<void(const std::string& message)> Warning;
};

// `gameData` is the "GameData" element (null when the document has none). Returns the error that
// stopped the read, or nothing when the file was read to its end.
std::optional<ConfigError> ReadCommonConfig(pugi::xml_node gameData, const std::string& fileUrl, CommonConfig& config,
                                            const CommonReadSteps& steps);

}  // namespace kickramp
