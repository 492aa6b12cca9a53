// AudioBackend: what plays the sound. The AudioService talks only to this interface; SDL_mixer
// plays through the sound card, the silent backend keeps time and records (headless runs).
// Volumes reaching a backend already include the master volume and distance attenuation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace kr {

// One playing instance of a clip. 0 is no voice. A voice id is never reused.
using VoiceId = std::uint64_t;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceRequest {
  const AudioClip* clip = nullptr;
  float volume = 1;      // 0..1, final
  bool loop = false;
  float pan = 0;         // -1 left .. 1 right
  bool atPoint = false;  // started by PlayClipAtPoint (records keep the position)
  Vec3 position;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // Decodes a sound file's bytes (`contentPath` names it in messages). Null with `error` naming
  // the file and the reason.
  virtual std::unique_ptr<AudioClipData> Load(const std::string& bytes, const std::string& contentPath,
                                              double& lengthSeconds, std::string& error) = 0;
  // 0 when the voice cannot start (no free channel); the caller logs.
  virtual VoiceId Start(const VoiceRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual VoiceState State(VoiceId voice) const = 0;
  // Once per frame with the real seconds that passed.
  virtual void Update(double realDt) {}
};

}  // namespace kr
