// AudioService: clips, voices, the master listener volume and sounds played at a world position.
// It owns one backend (SDL_mixer or silent) and is the only thing that talks to it; AudioSource
// components play through it.
//
// Volumes: every voice plays at its own volume times the master volume (0..1); changing the
// master volume reaches voices that are already playing. A clip played at a world position is
// attenuated by its distance to the active AudioListener (full within 1 m, then 1 / distance, the
// usual logarithmic roll-off) and panned by the side it is on; with no listener it plays at the
// volume given, centred.
//
// Clips are cached by content path for the life of the service. A file that is missing or does
// not decode is logged once with its path and the reason, and plays nothing.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/core/value.h"

namespace kr {

class Engine;
class AudioListener;
class SilentAudioBackend;

// One sound start, kept for scripts and tests whatever the backend: which clip, who played it, how
// loud and when.
struct SoundStart {
  std::string clip;    // content path
  std::string source;  // path of the AudioSource's object; empty for a clip played at a point
  float volume = 0;    // the voice's volume before the master volume (a source's volume and scale)
  bool loop = false;
  bool oneShot = false;  // AudioSource::PlayOneShot
  bool atPoint = false;  // PlayClipAtPoint
  double gameTime = 0;   // game seconds at the start
};

class AudioService : public Service {
 public:
  static constexpr std::size_t kMaxStarts = 4096;  // oldest records are dropped beyond this

  AudioService(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  void Update() override;
  // In the background every voice is held silent where it is (and voices started meanwhile start
  // held); coming back lets go of them, except those the game itself had paused.
  void OnBackground(bool inBackground) override;

  // --- clips ---
  // Null (logged once) when the file is missing or broken; an empty path gives null silently.
  AudioClipPtr LoadClip(const std::string& contentPath);
  AudioClipPtr LoadClip(const AssetRef& asset) { return LoadClip(asset.path); }

  // --- voices (used by AudioSource; volume before the master volume) ---
  // `source` names the player in the records of starts (an object path); `oneShot` marks a
  // source's one-shot.
  VoiceId Play(const AudioClip& clip, float volume, bool loop, std::string source = {}, bool oneShot = false);
  void Stop(VoiceId v);
  void SetPaused(VoiceId v, bool paused);
  void SetVolume(VoiceId v, float volume);
  VoiceState State(VoiceId v) const;
  // Seconds into the clip a live voice has played (real time, pauses excluded, wrapped for a
  // loop); 0 for a voice that has ended.
  double Position(VoiceId v) const;

  // Every sound started since the launch (or the last ClearStarts), oldest first.
  const std::deque<SoundStart>& Starts() const { return starts_; }
  void ClearStarts() { starts_.clear(); }

  // Plays a clip once at a world position (a one-shot that belongs to no source).
  void PlayClipAtPoint(const AudioClipPtr& clip, Vec3 position, float volume = 1);
  void PlayClipAtPoint(const AssetRef& clip, Vec3 position, float volume = 1) { PlayClipAtPoint(LoadClip(clip), position, volume); }

  // --- the master listener volume, 0..1 ---
  float MasterVolume() const { return master_; }
  void SetMasterVolume(float volume);

  // --- the listener (AudioListener components register themselves) ---
  void SetListener(AudioListener* listener);
  void ClearListener(AudioListener* listener);
  AudioListener* Listener() const { return listener_.Get(); }

  AudioBackend& Backend() { return *backend_; }
  // The silent backend when this run uses it (headless), else null; scripts read its records.
  SilentAudioBackend* Silent() const;

 private:
  struct Live {
    float volume;       // before the master volume
    double length = 0;  // clip seconds
    double elapsed = 0;  // real seconds played
    bool loop = false;
    bool paused = false;    // by the game (AudioSource::Pause)
    bool silenced = false;  // by the app being in the background
  };
  VoiceId Start(const AudioClip& clip, float volume, bool loop, float pan, bool atPoint, Vec3 pos,
                std::string source, bool oneShot);

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  float master_ = 1;
  std::unordered_map<std::string, AudioClipPtr> clips_;  // null entries: files that failed
  std::map<VoiceId, Live> live_;
  Ref<AudioListener> listener_;
  bool warned_no_voice_ = false;
  bool in_background_ = false;
  std::deque<SoundStart> starts_;
};

}  // namespace kr
