// MiniVideoAdController: a mini video tile, a short looping video of another game with its store
// link, on the menu and on the result pages. It sits on an object that shows with its page; the
// tile itself is m_rawImage's object (the picture and its button), which it shows or hides each
// time the page shows:
//  - hidden while no mini video is cached (AdManager.MiniGameAdsDownloadedIndexList empty);
//  - on the LC and LF pages, hidden during the first launch until MiniAdStartFrmTime seconds of
//    game time have passed; on the Menu page, hidden before launch MiniAdStartFrmSession; other
//    pages have no gate;
//  - otherwise it loops cached video "MiniGameAdIndex" (wrapping to the first) and stores the next
//    position, so each showing plays the next cached video in turn; a tap opens its store link.
// Errors are caught and logged with kAdErrorPrefix (ad_error_log.h).
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"
#include "game/ads/ad_page_type.h"

namespace kr {
class VideoPlayer;
}  // namespace kr

namespace kickramp {

class MiniVideoAdController : public kr::Component {
 public:
  KR_INSTANCE_SLOT(MiniVideoAdController, _instance, {.fill = kr::kAtCreate | kr::kAtActivate});

  // --- set in the scene ---
  kr::Ref<kr::RawImage> m_rawImage;             // the tile: its picture, with the tile's button
  AdPageType currentPageType = AdPageType::Menu;  // the page it sits on
  std::shared_ptr<kr::VideoPlayer> m_videoPlayer;
  int MiniGameAdIndexToShow = -1;  // position in MiniGameAdsDownloadedIndexList now shown; -1: none

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

  void Start_VideoClip(std::string clipPath);
  // Prepares clipPath_, then loops it on the tile from `startTime`.
  kr::Routine Play_Video(double startTime);
  // The tile's button: the store link of the video shown.
  void OpenMiniAdLink();
  bool IsShowing() const;
  // Its video is playing on the tile.
  bool IsPlaying() const;

  // Whether the page's gate lets a tile show: `gameSeconds` since the start of this launch,
  // `sessionCount` the launch number (1 for the first).
  static bool GateOpen(AdPageType page, double gameSeconds, int sessionCount, int startFromSession,
                       int startFromSeconds);

 private:
  void ShowTile(bool shown);
  kr::RoutineHandle playing_;
  std::string clipPath_;
};

}  // namespace kickramp
