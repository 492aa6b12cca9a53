// AdCallbacks: what the ad network wrapper asks of the components around it on the persistent ad
// object: the ad manager (the end of a rewarded video, the game-ad rotation) and the video
// controller of the cross-promotion (the game ad's clip). Those components fill in their entries
// when they are created; an entry left unset is skipped, as a missing singleton is, so the wrapper
// runs in a scene of its own.
#pragma once

#include <functional>
#include <string>

namespace kickramp {

struct AdCallbacks {
  // AdManager.VideoWatchedSuccessfully(isRewarded): a rewarded video that played has ended, with
  // true when it earned its reward.
  std::function<void(bool isRewarded)> VideoWatchedSuccessfully;
  // AdManager.setNextGameAdIndex(): a game ad has started, the game-ad rotation moves on one entry.
  std::function<void()> setNextGameAdIndex;
  // VideoController.Start_VideoClip(clipPath): prepares the local video at `clipPath` (an absolute
  // path in the data folder), then opens the game-ad page and plays the clip once from its start.
  // Unset: no game ad can play, and its turn falls back to the interstitials.
  std::function<void(const std::string& clipPath)> Start_VideoClip;
  // VideoController.StopVideo(): the game-ad page is closing.
  std::function<void()> StopVideo;
};

}  // namespace kickramp
