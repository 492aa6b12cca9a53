// DeferredAudioBackend: the sound card, opened once the first frame is on screen. Opening it loads
// SDL_mixer with its decoders (some sixty libraries) and probes the sound servers, 0.1 s and more
// on a machine without one, which a window launch would otherwise spend before its first frame.
// Until then this backend reads and checks clips as the silent one does, keeps their bytes, and
// keeps time for the voices started meanwhile (the menu music). Its second Update (the frame after
// the first was presented) opens the device, decodes the clips it kept and starts the voices still
// playing from their beginning, paused ones paused. Voice ids stay this backend's own throughout.
// A device that cannot be opened leaves the run silent, with the reason logged once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace kr {

class Logger;

class DeferredAudioBackend : public AudioBackend {
 public:
  // Null with `error` saying why there is no sound card. Runs on the main thread.
  using Opener = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;
  DeferredAudioBackend(Logger& log, Opener open);
  ~DeferredAudioBackend() override;

  const char* Name() const override { return device_ ? device_->Name() : "deferred"; }
  std::unique_ptr<AudioClipData> Load(const std::string& bytes, const std::string& contentPath, double& lengthSeconds,
                                      std::string& error) override;
  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  VoiceState State(VoiceId voice) const override;
  void Update(double realDt) override;

  // True once the opener has run (whether or not it gave a device); null device: the run is silent.
  bool Tried() const { return tried_; }
  AudioBackend* Device() const { return device_.get(); }
  // Opens the device now if it has not been tried yet (Update does it on its second call).
  void OpenNow();

  struct Clip;  // a clip's bytes until the device decodes them, then the device's own clip

 private:
  struct Voice {
    VoiceId id;
    Clip* clip;
    double length, elapsed;  // seconds; time is kept only until the device opens
    bool loop, paused;
    float volume, pan;
    VoiceId device = 0;  // the device's voice once it opened
  };
  Voice* Find(VoiceId v);
  const Voice* Find(VoiceId v) const { return const_cast<DeferredAudioBackend*>(this)->Find(v); }
  bool Decode(Clip& clip);
  VoiceId StartOnDevice(const Voice& v);
  friend struct Clip;

  Logger& log_;
  Opener open_;
  std::unique_ptr<AudioBackend> device_;
  bool tried_ = false;
  int updates_ = 0;
  std::vector<Clip*> waiting_;  // clips loaded before the device opened, not yet decoded
  std::vector<Voice> voices_;
  VoiceId next_ = 0;
};

}  // namespace kr
