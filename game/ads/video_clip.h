// How the cross-promotion components play a cached video on a raw image. Each component runs its
// own play routine: it stops its player and prepares the file, waits one frame at a time until it
// is prepared, and then ShowPreparedClip puts the picture on the image, seeks to the start and
// plays, looping or once. A file that cannot be played ends the routine with a line in the log.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_fwd.h"

namespace kr {
class Logger;
class VideoPlayer;
}  // namespace kr

namespace kickramp {

// The play routine: stops `player`, prepares `path`, waits until it is prepared, then runs
// `onPrepared` (may be empty) and shows the clip on `image`. A failed file ends it with an ad error
// under `where`. The owner starts it on itself, so `log` outlives it.
kr::Routine PlayClip(kr::Logger& log, std::shared_ptr<kr::VideoPlayer> player, std::string path,
                     kr::Ref<kr::RawImage> image, double startTime, bool loop, std::string where,
                     std::function<void()> onPrepared);

// `image` may be null (the picture then shows nowhere).
void ShowPreparedClip(kr::VideoPlayer& player, kr::RawImage* image, double startTime, bool loop);

}  // namespace kickramp
