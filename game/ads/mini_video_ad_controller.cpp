/*
 * Plays a cached video of another game on a tile when its page shows. OnActivate starts with the
 * tile hidden, checks the cache, the page's gate and the file, and only then shows the tile,
 * starts the clip and moves the stored position on; OnDeactivate stops the clip.
 * MiniGameAdIndexToShow is a position in the list of downloaded entries, not an entry number, so
 * the file name and the link are both reached through that list.
 */
#include "game/ads/mini_video_ad_controller.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/ui/raw_image.h"
#include "engine/video/video.h"
#include "engine/video/video_player.h"
#include "game/ads/ad_error_log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/video_clip.h"
#include "game/config/video_file_cache.h"
#include "game/config/xml_load_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

// With startFromSeconds 60, LC and LF are closed at 30 s of the first launch, open at 60 s, and
// open at any time from launch 2 on. With startFromSession 3, Menu is closed in launch 2 and open
// in launch 3.
bool MiniVideoAdController::GateOpen(AdPageType page, double gameSeconds, int sessionCount, int startFromSession,
                                     int startFromSeconds) {
  switch (page) {
    case AdPageType::LC:
    case AdPageType::LF: return !(gameSeconds < startFromSeconds && sessionCount <= 1);
    case AdPageType::Menu: return sessionCount >= startFromSession;
    default: return true;
  }
}

// Without a video service the player stays null, so code that uses it has to check first.
void MiniVideoAdController::OnCreate() {
  if (auto* video = GetEngine().GetService<kr::Video>()) m_videoPlayer = video->CreatePlayer();
}

void MiniVideoAdController::ShowTile(bool shown) {
  if (kr::RawImage* raw = m_rawImage.Get()) raw->GetObject().SetActive(shown);
}

bool MiniVideoAdController::IsShowing() const {
  const kr::RawImage* raw = m_rawImage.Get();
  return raw && raw->GetObject().ActiveInHierarchy();
}

bool MiniVideoAdController::IsPlaying() const { return m_videoPlayer && m_videoPlayer->IsPlaying(); }

void MiniVideoAdController::OnActivate() {
  MiniGameAdIndexToShow = -1;
  ShowTile(false);
  GuardAdCall(Log(), "MiniVideoAdController.OnActivate", [&] {
    const XMLLoadHandler* config = XMLLoadHandler::Instance.Get();
    const AdManager* ads = AdManager::instance.Get();
    if (!config || config->Common.MiniGameAdsDownloadedIndexList.empty()) return;
    const CommonConfig& c = config->Common;
    // Without an ad manager the launch counts as the first, so the time gate of LC and LF applies.
    const int session = ads ? ads->SessionCount : 1;
    if (!GateOpen(currentPageType, GetEngine().GetTime().time, session, c.MiniAdStartFrmSession, c.MiniAdStartFrmTime))
      return;
    kr::Prefs& prefs = PlayerPrefs(GetEngine());
    const int cached = static_cast<int>(c.MiniGameAdsDownloadedIndexList.size());
    int k = keys::MiniGameAdIndex.Get(prefs);
    // The stored position can lie past the list: with 3 cached videos, showing position 2 stores
    // 3, and the next showing wraps that to 0.
    if (k < 0 || k >= cached) k = 0;
    MiniGameAdIndexToShow = k;
    // The downloaded list holds zero-based entries, while the file-name key counts from 1: with
    // the list {0, 2}, position 1 is entry 2 and key 3.
    const int entry = c.MiniGameAdsDownloadedIndexList[static_cast<std::size_t>(k)];
    const std::string name = keys::MiniGameVideoFileName.Get(prefs, entry + 1);
    const std::string path = IsPlainFileName(name) ? VideoFilePath(GetEngine().GetPaths().data, name) : std::string();
    Log().Info("ads: mini video " + path + " at " + std::to_string(k));
    std::error_code ec;
    // The error_code overload answers false when the file check fails, instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
      // With -1, OpenMiniAdLink does nothing.
      MiniGameAdIndexToShow = -1;
      return;
    }
    ShowTile(true);
    Start_VideoClip(path);
    keys::MiniGameAdIndex.Set(prefs, k + 1);
  });
}

void MiniVideoAdController::OnDeactivate() {
  StopRoutine(playing_);
  if (m_videoPlayer) m_videoPlayer->Stop();
}

void MiniVideoAdController::Start_VideoClip(std::string clipPath) {
  if (!m_videoPlayer) {
    Log().Info("ads: no video service; the mini video tile shows no picture");
    return;
  }
  // One player serves the tile, so the earlier routine ends before another takes it over.
  StopRoutine(playing_);
  // Kept in a member because Play_Video takes only the start time.
  clipPath_ = std::move(clipPath);
  playing_ = StartRoutine(Play_Video(0));
}

kr::Routine MiniVideoAdController::Play_Video(double startTime) {
  return PlayClip(Log(), m_videoPlayer, clipPath_, m_rawImage, startTime, true, "MiniVideoAdController.Play_Video",
                  {});
}

void MiniVideoAdController::OpenMiniAdLink() {
  GuardAdCall(Log(), "MiniVideoAdController.OpenMiniAdLink", [&] {
    const XMLLoadHandler* config = XMLLoadHandler::Instance.Get();
    if (!config || MiniGameAdIndexToShow < 0) return;
    const CommonConfig& c = config->Common;
    if (MiniGameAdIndexToShow >= static_cast<int>(c.MiniGameAdsDownloadedIndexList.size())) return;
    const int entry = c.MiniGameAdsDownloadedIndexList[static_cast<std::size_t>(MiniGameAdIndexToShow)];
    // The entry needs its own check after the position's, because the links are a separate list
    // that may be shorter or have an empty slot.
    if (entry < 0 || entry >= static_cast<int>(c.MiniGameAdsLinkToList.size()) || c.MiniGameAdsLinkToList[entry].empty()) {
      Log().Info("ads: mini video " + std::to_string(entry + 1) + " has no store link");
      return;
    }
    const std::string& link = c.MiniGameAdsLinkToList[static_cast<std::size_t>(entry)];
    Log().Info("MiniAd Open Url=" + link);
    if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->OpenLink(link);
  });
}

KR_REGISTER_COMPONENT(MiniVideoAdController) {
  KR_FIELD(m_rawImage).Required();
  KR_FIELDS(currentPageType, MiniGameAdIndexToShow);
  KR_OPS(OpenMiniAdLink, IsShowing, IsPlaying);
}

}  // namespace kickramp
