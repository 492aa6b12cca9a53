// SilentAudioBackend: plays nothing, keeps time and records. Headless runs use it, so scripts and
// tests can check which sounds played, how loud and where, and a voice still ends when its clip
// would have ended (IsPlaying stays meaningful). Files are read and checked like a real device
// would, so broken sound content fails headless too.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace kr {

struct AudioPlayRecord {
  std::string clip;  // content path
  float volume = 1;  // final volume at the start: master volume and distance included
  bool loop = false;
  float pan = 0;
  bool atPoint = false;  // PlayClipAtPoint
  Vec3 position;
  double time = 0;       // the backend's real seconds at the start
};

class SilentAudioBackend : public AudioBackend {
 public:
  static constexpr std::size_t kMaxRecords = 4096;  // oldest records are dropped beyond this

  const char* Name() const override { return "silent"; }
  std::unique_ptr<AudioClipData> Load(const std::string& bytes, const std::string& contentPath, double& lengthSeconds,
                                      std::string& error) override;
  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  VoiceState State(VoiceId voice) const override;
  void Update(double realDt) override;

  // Every start, oldest first.
  const std::deque<AudioPlayRecord>& Plays() const { return plays_; }
  std::size_t CountPlays(std::string_view clip) const;
  void ClearPlays() { plays_.clear(); }
  // The current final volume of a live voice (master changes reach playing voices); -1 when gone.
  float VoiceVolume(VoiceId voice) const;
  int LiveVoices() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    VoiceId id;
    double length, elapsed;
    bool loop, paused;
    float volume;
  };
  const Voice* Find(VoiceId v) const;
  Voice* Find(VoiceId v) { return const_cast<Voice*>(static_cast<const SilentAudioBackend*>(this)->Find(v)); }

  std::vector<Voice> voices_;
  std::deque<AudioPlayRecord> plays_;
  VoiceId next_ = 0;
  double clock_ = 0;
};

}  // namespace kr
