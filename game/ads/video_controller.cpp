/*
 * Fetches the current game ad's video into the data folder and plays cached clips through one
 * player. The ad manager and the ad network wrapper reach it through callbacks that it installs on
 * them and clears when it is destroyed. A download and a playback are separate routines: the first
 * only makes the file present, the second needs a path to an existing file. One handle holds the
 * current playback, so a new clip or a stop ends the one before it.
 */
#include "game/ads/video_controller.h"

#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/net/net.h"
#include "engine/ui/raw_image.h"
#include "engine/video/video.h"
#include "engine/video/video_player.h"
#include "game/ads/ad_error_log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/all_ads_handler.h"
#include "game/ads/game_ad_controller.h"
#include "game/ads/video_clip.h"
#include "game/config/video_file_cache.h"
#include "game/config/xml_load_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

void VideoController::OnCreate() {
  if (auto* video = GetEngine().GetService<kr::Video>()) m_videoPlayer = video->CreatePlayer();
  Wire();
}

// Wiring again at the start reaches an ad manager or wrapper that was not yet there at creation;
// repeating it only replaces the callbacks with equal ones.
void VideoController::OnStart() { Wire(); }

void VideoController::Wire() {
  if (AllAdsHandler* ads = AllAdsHandler::instance.Get()) {
    ads->Callbacks.Start_VideoClip = [this](const std::string& path) { Start_VideoClip(path); };
    ads->Callbacks.StopVideo = [this] { StopVideo(); };
  }
  if (AdManager* m = AdManager::instance.Get()) m->Hooks.LoadGameAd = [this] { LoadGameAd(); };
}

// The callbacks hold a plain pointer to this component, so they must be emptied before it goes
// away.
void VideoController::OnDestroy() {
  if (AllAdsHandler* ads = AllAdsHandler::instance.Get()) {
    ads->Callbacks.Start_VideoClip = nullptr;
    ads->Callbacks.StopVideo = nullptr;
  }
  if (AdManager* m = AdManager::instance.Get()) m->Hooks.LoadGameAd = nullptr;
}

void VideoController::LoadGameAd() { StartRoutine(DownloadGameAd()); }

kr::Routine VideoController::DownloadGameAd() {
  Log().Info("VideoController Download now");
  const AdManager* m = AdManager::instance.Get();
  const int index = m ? m->GameAdIndex : 0;
  // The page gets the index before any check below, so it is set even when no video can be
  // fetched.
  if (GameAdController* page = GameAdController::Instance.Get()) page->CurrentGameAdIndex = index;
  // Stored names count from 1 and the link list from 0: index 2 reads name 3 here and link element
  // 2 further down.
  const std::string name = keys::GameVideoFileName.Get(PlayerPrefs(GetEngine()), index + 1);
  // The name is joined to the data folder below, so one that is not a plain file name ends the
  // routine before a path is built.
  if (!IsPlainFileName(name)) {
    Log().Info("ads: game ad " + std::to_string(index + 1) + " has no usable file name \"" + name + "\"");
    co_return;
  }
  const std::string dir = GetEngine().GetPaths().data;
  const std::string path = VideoFilePath(dir, name);
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    Log().Info("---------------------------------- file already exist");
    co_return;
  }
  const XMLLoadHandler* config = XMLLoadHandler::Instance.Get();
  const std::vector<std::string>* links = config ? &config->Common.GameAdsVidoLinkList : nullptr;
  if (!links || index < 0 || index >= static_cast<int>(links->size()) || (*links)[index].empty()) {
    Log().Info("ads: game ad " + std::to_string(index + 1) + " has no video address");
    co_return;
  }
  kr::Net* net = GetEngine().GetService<kr::Net>();
  if (!net) {
    LogAdError(Log(), "VideoController.LoadGameAd", "this run has no net service");
    co_return;
  }
  // A copy in the routine's own frame, because the address is still needed for the log after the
  // wait, when the configuration's list may have changed.
  const std::string url = (*links)[index];
  kr::Paths::EnsureDir(dir);
  // The file appears only when it has arrived whole, so a failed fetch leaves none behind.
  kr::WebRequest r = co_await net->Download(url, path);
  if (!r.Succeeded()) {
    Log().Warning("****************** Video download error " + url + ": " + r.Error());
    co_return;
  }
  Log().Info("ads: game ad video " + url + " saved to " + path + " (" +
             std::to_string(std::filesystem::file_size(path, ec)) + " bytes)");
}

void VideoController::Start_VideoClip(std::string clipPath) {
  GuardAdCall(Log(), "VideoController.Start_VideoClip", [&] {
    VideoClipUrl = clipPath;
    if (!m_videoPlayer) {
      LogAdError(Log(), "VideoController.Start_VideoClip", "this run has no video service to play " + clipPath);
      return;
    }
    // Ending the earlier routine first keeps a clip still being prepared from opening the page
    // after a newer one was asked for.
    StopRoutine(playing_);
    playing_ = StartRoutine(Play_Video(0));
  });
}

kr::Routine VideoController::Play_Video(double startTime) {
  // The path and the player are passed by value, so a later change of VideoClipUrl does not affect
  // a routine already made. The page is looked up only once the clip is prepared.
  return PlayClip(Log(), m_videoPlayer, VideoClipUrl, m_rawImage, startTime, false, "VideoController.Play_Video", [] {
    if (GameAdController* page = GameAdController::Instance.Get()) page->Open();
  });
}

void VideoController::StopVideo() {
  StopRoutine(playing_);
  if (m_videoPlayer) m_videoPlayer->Stop();
}

KR_REGISTER_COMPONENT(VideoController) {
  KR_FIELD(m_rawImage).Required();
  KR_FIELDS(VideoClipUrl, version);
  KR_OPS(LoadGameAd, Start_VideoClip, StopVideo);
}

}  // namespace kickramp
