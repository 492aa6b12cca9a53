// AudioSource: a component that plays one clip at a time (music, a looping engine) and fires
// one-shots (clicks, impacts) that overlap. Sounds of a source are not positional; use
// AudioService::PlayClipAtPoint for a sound at a place.
//
// Scene fields: clip (content path of a WAV or OGG file), volume (0..1), loop, playOnAwake
// (play each time the component becomes active), mute. Becoming inactive stops every sound of
// the source. A source without a clip, or in a run without audio, plays nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"
#include "engine/core/value.h"

namespace kr {

class AudioService;

class AudioSource : public Component {
 public:
  AssetRef clip;
  bool loop = false;        // read when a play starts
  bool playOnAwake = true;

  float Volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1; reaches the sounds already playing
  bool Mute() const { return mute_; }
  void SetMute(bool m);     // a muted source keeps playing silently

  void SetClip(const AssetRef& c) { clip = c; }
  // Starts `clip` from its beginning (restarting it when it already plays).
  void Play();
  void Stop();  // the clip and every one-shot
  void Pause();
  void UnPause();
  bool IsPlaying() const;  // the clip (not one-shots) is playing and not paused
  // Seconds into the clip the source plays (0 when it plays nothing).
  double Time() const;
  // Fires `oneShot` once at volume * volumeScale, alongside whatever plays.
  void PlayOneShot(const AssetRef& oneShot, float volumeScale = 1);
  void PlayOneShotPath(const std::string& contentPath) { PlayOneShot(AssetRef{contentPath}); }

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  struct Shot {
    VoiceId id;
    float scale;
  };
  AudioService* Audio() const;
  float Effective(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void ApplyVolume();

  float volume_ = 1;
  bool mute_ = false;
  VoiceId voice_ = 0;
  std::vector<Shot> shots_;
};

}  // namespace kr
