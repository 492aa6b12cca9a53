// Reading a sound file's length without a sound device: the RIFF header of a PCM WAV file, or the
// identification header and last page of an Ogg Vorbis file. The silent backend uses it so that a
// headless run knows when a clip ends and rejects the files a real device would reject.
#pragma once

#include <string>

namespace kr {

struct ClipInfo {
  int sampleRate = 0;  // frames per second
  int channels = 0;
  double seconds = 0;
};

// False with `error` saying what is wrong (the caller adds the file name).
bool ReadClipInfo(const std::string& file, ClipInfo& out, std::string& error);
// The same from the file's bytes.
bool ParseClipInfo(const std::string& bytes, ClipInfo& out, std::string& error);

}  // namespace kr
