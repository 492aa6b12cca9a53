// Reading the menu-ad file into MenuAdConfig: the one place where its elements are looked up,
// checked and applied.
//
//  1. Own entry: the child named after the application identifier gives the first menu ad ("mimg",
//     "linkto"); without one, the child "common" is taken and gives none. The element taken is the
//     link element.
//  2. The element of the screen orientation ("LandScape" or "Portrait") gives up to nine more
//     ("mimg"N, "linkto"N for N = 1 to 9).
//     A menu ad is skipped when its link names this app or is part of a link already listed
//     (IsFoundInList).
//  3. The link element's "MgLink" and "exitLink".
//  4. Only when a "moregames" element exists: "mgImgLink"N for N = 1 to 10 and "mgLinkto"N for N up
//     to the number of pictures, where present; then every entry whose store link names this app
//     leaves both lists.
// The menu-ad lists are emptied first. A missing orientation element, or a link element without
// "MgLink" or "exitLink", stops the read there and is returned; what was listed before stays. The
// caller then fetches nothing from the file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "game/config/config_error.h"
#include "game/config/game_category.h"
#include "game/config/menu_ad_config.h"

namespace kickramp {

// True when `Url` contains the application identifier, or when an entry of `MenuAdLinkTo` contains
// `Url`.
bool IsFoundInList(std::string_view applicationId, const std::vector<std::string>& MenuAdLinkTo, std::string_view Url);

// `games` is the "games" element (null when the document has none). `warning` hears of picture
// addresses that were refused; they stay in their list as "".
std::optional<ConfigError> ReadMenuAdConfig(pugi::xml_node games, const std::string& fileUrl,
                                            const std::string& applicationId, GameResolution resolution,
                                            MenuAdConfig& config,
                                            const std::function<void(const std::string&)>& warning = {});

}  // namespace kickramp
