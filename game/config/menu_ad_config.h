// MenuAdConfig: the values of the menu-ad file of the game's category ("ads2018/" + the category's
// file, root "games"): the menu ads with their store links, the more-games entries, and the
// more-games and exit links. Each field keeps the name of the AdManager field it stands for. The
// image lists are parallel to their link lists; picture addresses are resolved (media_url.h).
#pragma once

#include <string>
#include <vector>

namespace kickramp {

struct MenuAdConfig {
  std::vector<std::string> MenuAdImgLink;  // picture addresses of the menu ads (at most ten)
  std::vector<std::string> MenuAdLinkTo;   // their store links
  std::vector<std::string> MgImgLinkList;  // picture addresses of the more-games entries
  std::vector<std::string> MgLinkToList;   // their store links
  std::string MgLink;                      // the more-games link
  std::string ExitLink;                    // the link of the exit prompt; empty = none
  bool HasMoreGames = false;               // the file has a "moregames" element
};

}  // namespace kickramp
