#include "game/ads/video_clip.h"

#include "engine/ui/raw_image.h"
#include "engine/video/video_player.h"

namespace kickramp {

void ShowPreparedClip(kr::VideoPlayer& player, kr::RawImage* image, double startTime, bool loop) {
  if (image) image->SetTexture(player.GetTexture());
  player.Seek(startTime);
  player.SetLooping(loop);
  player.Play();
}

}  // namespace kickramp
