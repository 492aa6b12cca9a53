#include "game/ads/video_clip.h"

#include "engine/core/log.h"
#include "engine/ui/raw_image.h"
#include "engine/video/video_player.h"
#include "game/ads/ad_error_log.h"

namespace kickramp {

void ShowPreparedClip(kr::VideoPlayer& player, kr::RawImage* image, double startTime, bool loop) {
  if (image) image->SetTexture(player.GetTexture());
  player.Seek(startTime);
  player.SetLooping(loop);
  player.Play();
}

kr::Routine PlayClip(kr::Logger& log, std::shared_ptr<kr::VideoPlayer> player, std::string path,
                     kr::Ref<kr::RawImage> image, double startTime, bool loop, std::string where,
                     std::function<void()> onPrepared) {
  player->Stop();
  player->Prepare(path);
  log.Info("---- VideoController Play_Video");
  // The wait captures the plain pointer: this frame's `player` keeps the player alive, and a
  // lambda temporary holding a shared_ptr inside a co_await expression is destroyed twice by GCC 12,
  // which released one reference too many and freed the player under its owner.
  kr::VideoPlayer* const p = player.get();
  co_await kr::WaitUntil([p] { return p->IsPrepared() || p->HasFailed(); });
  if (player->HasFailed()) {
    LogAdError(log, where, player->Error());
    co_return;
  }
  if (onPrepared) onPrepared();
  ShowPreparedClip(*player, image.Get(), startTime, loop);
}

}  // namespace kickramp
