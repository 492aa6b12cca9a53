/*
 * Keeps one main voice and a list of one-shots, and forwards everything to the AudioService by
 * voice id. Ids are not cleared when a sound ends by itself; since they are never reused, a stale
 * one simply reads as stopped. Without an AudioService each call does nothing.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kr {

AudioService* AudioSource::Audio() const { return GetEngine().GetService<AudioService>(); }

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  AudioService* a = Audio();
  if (!a) return;
  if (voice_) a->SetVolume(voice_, Effective(1));
  // Each shot keeps its own scale so its volume can be worked out again: source volume 0.5 and
  // scale 0.8 give 0.4.
  for (auto& s : shots_) a->SetVolume(s.id, Effective(s.scale));
}

void AudioSource::Play() {
  AudioService* a = Audio();
  if (!a) return;
  if (voice_) a->Stop(voice_);
  // Reset first, so that a clip that fails to load leaves no old id behind.
  voice_ = 0;
  if (AudioClipPtr c = a->LoadClip(clip)) voice_ = a->Play(*c, Effective(1), loop, GetObject().Path());
}

void AudioSource::Stop() {
  AudioService* a = Audio();
  if (!a) return;
  if (voice_) a->Stop(voice_);
  for (auto& s : shots_) a->Stop(s.id);
  voice_ = 0;
  shots_.clear();
}

void AudioSource::Pause() {
  if (AudioService* a = Audio()) {
    if (voice_) a->SetPaused(voice_, true);
    for (auto& s : shots_) a->SetPaused(s.id, true);
  }
}

void AudioSource::UnPause() {
  if (AudioService* a = Audio()) {
    if (voice_) a->SetPaused(voice_, false);
    for (auto& s : shots_) a->SetPaused(s.id, false);
  }
}

bool AudioSource::IsPlaying() const {
  AudioService* a = Audio();
  return a && voice_ && a->State(voice_) == VoiceState::Playing;
}

void AudioSource::PlayOneShot(const AssetRef& oneShot, float volumeScale) {
  AudioService* a = Audio();
  if (!a) return;
  // Finished one-shots are dropped here, which keeps the list from growing with every shot.
  std::erase_if(shots_, [a](const Shot& s) { return a->State(s.id) == VoiceState::Stopped; });
  AudioClipPtr c = a->LoadClip(oneShot);
  if (!c) return;
  // There is no upper limit here; the service clamps the product, so volume 1 with scale 1.5 plays
  // at 1.
  float scale = std::max(0.0f, volumeScale);
  if (VoiceId id = a->Play(*c, Effective(scale), false, GetObject().Path(), true)) shots_.push_back({id, scale});
}

double AudioSource::Time() const {
  AudioService* a = Audio();
  return a && voice_ ? a->Position(voice_) : 0;
}

void AudioSource::OnActivate() {
  if (playOnAwake && !clip.Empty()) Play();
}

void AudioSource::OnDeactivate() { Stop(); }

// Harmless after OnDeactivate, because Stop has already forgotten its ids.
void AudioSource::OnDestroy() { Stop(); }

KR_REGISTER_COMPONENT(AudioSource) {
  KR_FIELD(clip);
  // Goes through the setter, so a written value is clamped and reaches sounds already playing.
  t.Property("volume", &AudioSource::Volume, &AudioSource::SetVolume);
  KR_FIELD(loop);
  KR_FIELD(playOnAwake);
  t.Property("mute", &AudioSource::Mute, &AudioSource::SetMute);
  KR_OP(Play);
  KR_OP(Stop);
  KR_OP(Pause);
  KR_OP(UnPause);
  KR_OP(IsPlaying);
  KR_OP(Time);
  t.Op("PlayOneShot", &AudioSource::PlayOneShotPath);
}

}  // namespace kr
