// ConfigCallbacks: what the configuration loader asks of the components that consume its values:
// the ad manager, the welcome page, the menu-ad page and the more-games list. Those components
// fill in their entries when they are created (on the same persistent object); an entry left unset
// is skipped, as a missing singleton is, so the loader runs in a scene of its own.
#pragma once

#include <functional>

#include "engine/surface/texture.h"

namespace kickramp {

struct ConfigCallbacks {
  // AdManager.SetInitialAdIndex(true): restart the rotations on the new lists.
  std::function<void(bool IsGotXmlData)> SetInitialAdIndex;
  // AdManager.OpenMenuScene(waitTime, IsFromXml): open the menu scene once, after the wait.
  std::function<void(float waitTime, bool IsFromXml)> OpenMenuScene;
  // AdManager.SetCurrentMenuAdIndex(): step to the next menu ad whose picture is present.
  std::function<void()> SetCurrentMenuAdIndex;
  // AdManager.isWifi_OR_Data_Availble(); unset: the net service's reachability decides.
  std::function<bool()> isWifi_OR_Data_Availble;
  // The welcome page is showing; unset reads as not showing.
  std::function<bool()> IsWelcomePageShowing;
  // MenuAdPageHandler.MenuAdImgNew takes the first menu-ad picture.
  std::function<void(const kr::TexturePtr& picture)> SetMenuAdImgNew;
  // MoreGamesHandler.IsCreatedMGList and CreateMGList(count).
  std::function<bool()> IsCreatedMGList;
  std::function<void(int count)> CreateMGList;
};

}  // namespace kickramp
