// AudioClip: one decoded sound file (WAV or OGG), shared by every source that plays it.
// The backend that loaded it keeps its samples in `data` (SDL_mixer: a chunk; silent: nothing).
// Owned through shared_ptr by the AudioService's clip cache and by the sources using it.
#pragma once

#include <memory>
#include <string>

namespace kr {

// The backend's private form of a clip's samples.
struct AudioClipData {
  virtual ~AudioClipData() = default;
};

class AudioClip {
 public:
  AudioClip(std::string path, double lengthSeconds, std::unique_ptr<AudioClipData> data)
      : path_(std::move(path)), length_(lengthSeconds), data_(std::move(data)) {}

  const std::string& Path() const { return path_; }  // content path, for messages and records
  double Length() const { return length_; }          // seconds
  AudioClipData* Data() const { return data_.get(); }

 private:
  std::string path_;
  double length_;
  std::unique_ptr<AudioClipData> data_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace kr
