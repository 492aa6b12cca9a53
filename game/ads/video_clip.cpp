#include "game/ads/video_clip.h"

#include "engine/core/log.h"
#include "engine/ui/raw_image.h"
#include "engine/video/video_player.h"

namespace kickramp {

kr::Routine PlayVideoClip(std::shared_ptr<kr::VideoPlayer> player, kr::Ref<kr::RawImage> image, std::string path,
                          double startTime, bool loop, std::function<void()> beforeShow, kr::Logger& log) {
  player->Prepare(path);
  player->Stop();
  log.Info("---- VideoController Play_Video");
  co_await kr::WaitUntil([player] { return player->IsPrepared() || player->HasFailed(); });
  if (player->HasFailed()) {
    log.Info("ads: video " + path + " cannot be played: " + player->Error());
    co_return;
  }
  if (beforeShow) beforeShow();
  if (kr::RawImage* raw = image.Get()) raw->SetTexture(player->GetTexture());
  player->Seek(startTime);
  player->SetLooping(loop);
  player->Play();
}

}  // namespace kickramp
