/*
 * Sits between the game and one backend, keeping for each live voice the volume, pause state and
 * elapsed time that the backend is driven from. Play and PlayClipAtPoint both end in the private
 * Start, which records the request, asks the backend for a voice and enters it in `live_`. Update
 * advances the backend once per frame and drops voices that have ended; calls with a dropped id
 * then do nothing or report a stopped voice. The master volume is multiplied in only when a value
 * goes to the backend, so the stored volumes stay independent of it.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio_listener.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"

namespace kr {

namespace {
constexpr float kMinDistance = 1.0f;  // metres of full volume around the listener
}

AudioService::AudioService(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

AudioService::~AudioService() {
  for (auto& [id, live] : live_) backend_->Stop(id);
  live_.clear();
  clips_.clear();  // clip samples go before the backend that made them
}

AudioClipPtr AudioService::LoadClip(const std::string& contentPath) {
  if (contentPath.empty()) return nullptr;
  auto it = clips_.find(contentPath);
  if (it != clips_.end()) return it->second;
  std::string bytes, error;
  AudioClipPtr clip;
  if (!engine_.Content().Exists(contentPath)) {
    engine_.Log().Error("audio: " + contentPath + ": no such sound file in " + engine_.Content().Root());
  } else if (!engine_.Content().Read(contentPath, bytes, error)) {
    engine_.Log().Error("audio: " + error);
  } else {
    double length = 0;
    auto data = backend_->Load(bytes, contentPath, length, error);
    if (data) clip = std::make_shared<AudioClip>(contentPath, length, std::move(data));
    else engine_.Log().Error("audio: " + error);
  }
  // A failure is cached as null as well, so a bad file is tried and logged only once.
  clips_[contentPath] = clip;
  return clip;
}

VoiceId AudioService::Start(const AudioClip& clip, float volume, bool loop, float pan, bool atPoint, Vec3 pos,
                            std::string source, bool oneShot) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (starts_.size() >= kMaxStarts) starts_.pop_front();
  // Recorded before the backend is asked, so a sound that finds no free voice still appears in
  // Starts().
  starts_.push_back({clip.Path(), std::move(source), volume, loop, oneShot, atPoint, engine_.GetTime().time});
  VoiceRequest r;
  r.clip = &clip;
  // At volume 0.5 and master 0.5 the backend gets 0.25, while the record and `live_` keep 0.5.
  r.volume = volume * master_;
  r.loop = loop;
  r.pan = pan;
  r.atPoint = atPoint;
  r.position = pos;
  VoiceId id = backend_->Start(r);
  if (id == 0) {
    if (!warned_no_voice_) engine_.Log().Warning("audio: no free voice for " + clip.Path() + " (further misses are not logged)");
    warned_no_voice_ = true;
    return 0;
  }
  live_[id] = {volume, clip.Length(), 0, loop, false, in_background_};
  if (in_background_) backend_->SetPaused(id, true);
  return id;
}

VoiceId AudioService::Play(const AudioClip& clip, float volume, bool loop, std::string source, bool oneShot) {
  return Start(clip, volume, loop, 0, false, {}, std::move(source), oneShot);
}

void AudioService::Stop(VoiceId v) {
  if (live_.erase(v)) backend_->Stop(v);
}

void AudioService::SetPaused(VoiceId v, bool paused) {
  auto it = live_.find(v);
  if (it == live_.end()) return;
  it->second.paused = paused;
  // Two separate reasons can hold a voice, and it runs only when neither applies. Unpausing in the
  // background therefore takes effect on return.
  backend_->SetPaused(v, paused || it->second.silenced);
}

void AudioService::SetVolume(VoiceId v, float volume) {
  auto it = live_.find(v);
  if (it == live_.end()) return;
  it->second.volume = std::clamp(volume, 0.0f, 1.0f);
  backend_->SetVolume(v, it->second.volume * master_);
}

VoiceState AudioService::State(VoiceId v) const { return live_.count(v) ? backend_->State(v) : VoiceState::Stopped; }

double AudioService::Position(VoiceId v) const {
  auto it = live_.find(v);
  if (it == live_.end()) return 0;
  const Live& l = it->second;
  // A 3 second loop that has played for 7.5 seconds is at 1.5.
  if (l.loop && l.length > 0) return std::fmod(l.elapsed, l.length);
  return std::min(l.elapsed, l.length);
}

void AudioService::PlayClipAtPoint(const AudioClipPtr& clip, Vec3 position, float volume) {
  if (!clip) return;
  float gain = 1, pan = 0;
  if (AudioListener* l = listener_.Get(); l && l->IsActiveAndEnabled()) {
    Vec3 to = position - l->GetObject().Position();
    float d = to.Length();
    // Distances under 1 m count as 1 m, so the gain never exceeds 1; at 4 m it is 0.25. The gain
    // is fixed at the start and does not follow later movement.
    gain = kMinDistance / std::max(d, kMinDistance);
    // Skipped almost on top of the listener, where the direction is undefined; the sound then
    // stays centred.
    if (d > 1e-4f) pan = std::clamp(Dot(to / d, l->GetObject().Right()), -1.0f, 1.0f);
  }
  Start(*clip, volume * gain, false, pan, true, position, {}, false);
}

void AudioService::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  for (auto& [id, live] : live_) backend_->SetVolume(id, live.volume * master_);
}

void AudioService::SetListener(AudioListener* listener) { listener_ = listener; }

void AudioService::ClearListener(AudioListener* listener) {
  // Clears only the listener in use, so an older one going inactive does not remove a newer one.
  if (listener_.Get() == listener) listener_.Reset();
}

SilentAudioBackend* AudioService::Silent() const { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

void AudioService::OnBackground(bool inBackground) {
  in_background_ = inBackground;
  for (auto& [id, live] : live_) {
    live.silenced = inBackground;
    backend_->SetPaused(id, live.paused || live.silenced);
  }
}

void AudioService::Update() {
  const double dt = engine_.GetTime().unscaledDeltaTime;
  // The backend moves first, so voices that end in this step are removed below in the same frame.
  backend_->Update(dt);
  for (auto it = live_.begin(); it != live_.end();) {
    if (backend_->State(it->first) == VoiceState::Stopped) {
      it = live_.erase(it);
      continue;
    }
    if (!it->second.paused && !it->second.silenced) it->second.elapsed += dt;
    ++it;
  }
}

}  // namespace kr
