// How the cross-promotion components play a cached video on a raw image. Each component runs its
// own play routine: it stops its player and prepares the file, waits one frame at a time until it
// is prepared, and then ShowPreparedClip puts the picture on the image, seeks to the start and
// plays, looping or once. A file that cannot be played ends the routine with a line in the log.
#pragma once

namespace kr {
class RawImage;
class VideoPlayer;
}  // namespace kr

namespace kickramp {

// `image` may be null (the picture then shows nowhere).
void ShowPreparedClip(kr::VideoPlayer& player, kr::RawImage* image, double startTime, bool loop);

}  // namespace kickramp
