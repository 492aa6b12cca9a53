/*
 * Forwards audio calls to a device that is opened late, and stands in for it with a clock until
 * then. Load gives out Clip wrappers that either hold a device clip already or sit in waiting_
 * with their raw bytes, and Start records voices that may have no device voice yet. OpenNow is the
 * single point where this changes: it decodes the waiting clips, then starts the recorded voices.
 * From then on the other calls translate this backend's voice ids to the device's, or keep running
 * on the clock when there is no device.
 */
#include "engine/audio/deferred_audio_backend.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_info.h"
#include "engine/core/log.h"

namespace kr {

struct DeferredAudioBackend::Clip : AudioClipData {
  Clip(DeferredAudioBackend* o, std::string p, double len) : owner(o), path(std::move(p)), length(len) {}
  // While owner is set, waiting_ holds a raw pointer to this clip, so a clip destroyed early must
  // take itself out or OpenNow would decode freed memory.
  ~Clip() override {
    if (owner) std::erase(owner->waiting_, this);
  }
  DeferredAudioBackend* owner;  // null once decoded or given up on
  std::string path;
  double length;
  std::string bytes;                   // until decoded
  std::unique_ptr<AudioClip> device;  // the device's decoded clip
};

DeferredAudioBackend::DeferredAudioBackend(Logger& log, Opener open)
    : log_(log), open_(std::move(open)) {}

DeferredAudioBackend::~DeferredAudioBackend() {
  // Clips can outlive the backend; clearing owner keeps their destructors from touching a waiting_
  // that is gone.
  for (Clip* c : waiting_) c->owner = nullptr;
  for (const Voice& v : voices_)
    if (v.device && device_) device_->Stop(v.device);
}

std::unique_ptr<AudioClipData> DeferredAudioBackend::Load(const std::string& bytes, const std::string& contentPath,
                                                          double& lengthSeconds, std::string& error) {
  if (device_) {
    double length = 0;
    auto data = device_->Load(bytes, contentPath, length, error);
    if (!data) return nullptr;
    lengthSeconds = length;
    auto clip = std::make_unique<Clip>(nullptr, contentPath, length);
    clip->device = std::make_unique<AudioClip>(contentPath, length, std::move(data));
    return clip;
  }
  ClipInfo info;
  if (!ParseClipInfo(bytes, info, error)) {
    error = contentPath + ": " + error;
    return nullptr;
  }
  lengthSeconds = info.seconds;
  if (tried_) return std::make_unique<Clip>(nullptr, contentPath, info.seconds);  // silent for good
  auto clip = std::make_unique<Clip>(this, contentPath, info.seconds);
  clip->bytes = bytes;
  waiting_.push_back(clip.get());
  return clip;
}

bool DeferredAudioBackend::Decode(Clip& clip) {
  if (clip.device) return true;
  if (!device_ || clip.bytes.empty()) return false;
  std::string error;
  double length = 0;
  auto data = device_->Load(clip.bytes, clip.path, length, error);
  // Swapping with a temporary frees the memory, which clear() need not do; it happens on failure
  // too, so the bytes are decoded at most once.
  std::string().swap(clip.bytes);
  if (!data) {
    log_.Error("audio: " + error);
    return false;
  }
  clip.device = std::make_unique<AudioClip>(clip.path, length, std::move(data));
  return true;
}

VoiceId DeferredAudioBackend::StartOnDevice(const Voice& v) {
  if (!device_ || !v.clip || !v.clip->device) return 0;
  VoiceRequest r;
  r.clip = v.clip->device.get();
  r.volume = v.volume;
  r.loop = v.loop;
  r.pan = v.pan;
  VoiceId id = device_->Start(r);
  if (id && v.paused) device_->SetPaused(id, true);
  return id;
}

void DeferredAudioBackend::OpenNow() {
  if (tried_) return;
  tried_ = true;
  std::string error;
  device_ = open_(error);
  if (!device_) log_.Warning("audio: " + error + "; the game runs silent");
  // Each clip leaves waiting_ and loses its owner together, so its destructor has nothing left to
  // erase. Decoding must come before the voices start, because StartOnDevice returns 0 for a clip
  // without a device clip.
  std::vector<Clip*> waiting;
  waiting.swap(waiting_);
  for (Clip* c : waiting) {
    c->owner = nullptr;
    if (device_) Decode(*c);
    else std::string().swap(c->bytes);
  }
  if (!device_) return;
  for (Voice& v : voices_) v.device = StartOnDevice(v);
  // Every voice left has a nonzero device id, which Update relies on when it asks the device for
  // each state.
  std::erase_if(voices_, [](const Voice& v) { return v.device == 0; });
}

DeferredAudioBackend::Voice* DeferredAudioBackend::Find(VoiceId v) {
  for (auto& x : voices_)
    if (x.id == v) return &x;
  return nullptr;
}

VoiceId DeferredAudioBackend::Start(const VoiceRequest& r) {
  auto* clip = r.clip ? dynamic_cast<Clip*>(r.clip->Data()) : nullptr;
  if (!clip) return 0;
  Voice v{++next_, clip, r.clip->Length(), 0, r.loop, false, r.volume, r.pan};
  if (device_) {
    v.device = StartOnDevice(v);
    if (!v.device) return 0;
  }
  voices_.push_back(v);
  return v.id;
}

void DeferredAudioBackend::Stop(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return;
  if (v->device) device_->Stop(v->device);
  std::erase_if(voices_, [voice](const Voice& x) { return x.id == voice; });
}

void DeferredAudioBackend::SetPaused(VoiceId voice, bool paused) {
  Voice* v = Find(voice);
  if (!v) return;
  v->paused = paused;
  if (v->device) device_->SetPaused(v->device, paused);
}

void DeferredAudioBackend::SetVolume(VoiceId voice, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  v->volume = volume;
  if (v->device) device_->SetVolume(v->device, volume);
}

VoiceState DeferredAudioBackend::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return VoiceState::Stopped;
  if (v->device) return device_->State(v->device);
  return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

void DeferredAudioBackend::Update(double realDt) {
  // The first call counts to 1 and only keeps time, the second reaches 2 and opens; an earlier
  // OpenNow makes tried_ skip the count.
  if (!tried_ && ++updates_ >= 2) OpenNow();
  if (device_) {
    device_->Update(realDt);
    std::erase_if(voices_, [this](const Voice& v) { return device_->State(v.device) == VoiceState::Stopped; });
    return;
  }
  for (auto& v : voices_)
    if (!v.paused) v.elapsed += realDt;
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.elapsed >= v.length; });
}

}  // namespace kr
