// VideoController: the game ad's video. One instance (`_instance`), on the persistent ad object.
//
// LoadGameAd makes the current game ad's video (AdManager.GameAdIndex) present as a file in the
// data folder: the name stored under "GameVideoFileName_" + (index + 1). A file that exists is
// never fetched again; a failed fetch writes nothing and is not retried until the next LoadGameAd,
// so the game ad's turn falls back to the network interstitials meanwhile. Start_VideoClip plays a
// cached file once on m_rawImage (the game-ad page's video surface) and opens the game-ad page once
// the clip is prepared; StopVideo stops it when the page closes.
//
// It tells the ad network wrapper and the ad manager where it is when it is created and takes that
// back when it is destroyed.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kr {
class VideoPlayer;
}  // namespace kr

namespace kickramp {

class VideoController : public kr::Component {
 public:
  KR_INSTANCE_SLOT(VideoController, _instance, {.fill = kr::kAtCreate});

  kr::Ref<kr::RawImage> m_rawImage;               // set in the scene: the game-ad page's surface
  std::shared_ptr<kr::VideoPlayer> m_videoPlayer;  // from the video service, when there is one
  std::string VideoClipUrl;                        // the file last asked for
  int version = 10;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void LoadGameAd();
  kr::Routine DownloadGameAd();
  void Start_VideoClip(std::string clipPath);
  void StopVideo();
  // Prepares VideoClipUrl, then opens the game-ad page and plays the clip once from `startTime`.
  kr::Routine Play_Video(double startTime);

 private:
  void Wire();
  kr::RoutineHandle playing_;
};

}  // namespace kickramp
