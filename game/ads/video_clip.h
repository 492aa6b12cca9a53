// How the cross-promotion components play a cached video on a raw image: the player is prepared
// with the file, waited for one frame at a time until it is prepared, its texture is put on the
// image, it is sought to the start and played, looping or once. A file that cannot be played ends
// the routine with a line in the log; the image is then left as it was.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace kr {
class Logger;
class RawImage;
class VideoPlayer;
}  // namespace kr

namespace kickramp {

// `player` and `log` are held by the component that starts the routine, which outlives it.
// `beforeShow` runs once the clip is prepared, before its picture shows (the game ad opens its page).
kr::Routine PlayVideoClip(std::shared_ptr<kr::VideoPlayer> player, kr::Ref<kr::RawImage> image, std::string path,
                          double startTime, bool loop, std::function<void()> beforeShow, kr::Logger& log);

}  // namespace kickramp
