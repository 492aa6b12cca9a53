/*
 * Simulates playback with two separate lists: voices_ holds the sounds still running, and plays_
 * logs the values each one started with. Start adds to both, while Stop, SetVolume and SetPaused
 * touch voices_ alone, so a later volume change never rewrites the log. Update is the sole source
 * of time, for the record timestamps and for ending voices.
 */
#include "engine/audio/silent_audio_backend.h"

#include <algorithm>

#include "engine/audio/clip_info.h"

namespace kr {

namespace {
struct SilentClip : AudioClipData {};
}  // namespace

std::unique_ptr<AudioClipData> SilentAudioBackend::Load(const std::string& bytes, const std::string& contentPath,
                                                        double& lengthSeconds, std::string& error) {
  ClipInfo info;
  if (!ParseClipInfo(bytes, info, error)) {
    error = contentPath + ": " + error;
    return nullptr;
  }
  lengthSeconds = info.seconds;
  return std::make_unique<SilentClip>();
}

VoiceId SilentAudioBackend::Start(const VoiceRequest& r) {
  if (!r.clip) return 0;
  VoiceId id = ++next_;
  // The length is copied, so timing a voice does not need the clip again.
  voices_.push_back({id, r.clip->Length(), 0, r.loop, false, r.volume});
  plays_.push_back({r.clip->Path(), r.volume, r.loop, r.pan, r.atPoint, r.position, clock_});
  if (plays_.size() > kMaxRecords) plays_.pop_front();
  return id;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId v) const {
  for (auto& x : voices_)
    if (x.id == v) return &x;
  return nullptr;
}

void SilentAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (Voice* v = Find(voice)) v->paused = paused;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

VoiceState SilentAudioBackend::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return VoiceState::Stopped;
  return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

float SilentAudioBackend::VoiceVolume(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : -1.0f;
}

std::size_t SilentAudioBackend::CountPlays(std::string_view clip) const {
  return static_cast<std::size_t>(std::count_if(plays_.begin(), plays_.end(), [clip](const AudioPlayRecord& r) { return r.clip == clip; }));
}

void SilentAudioBackend::Update(double realDt) {
  clock_ += realDt;
  for (auto& v : voices_)
    if (!v.paused) v.elapsed += realDt;
  // Looping voices stay until Stop. A 1.5 s clip updated by 0.5 s three times reaches 1.5 >= 1.5
  // and is gone after the third call, so State then reports Stopped.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.elapsed >= v.length; });
}

}  // namespace kr
