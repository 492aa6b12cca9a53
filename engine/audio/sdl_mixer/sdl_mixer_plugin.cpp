// The plugin "sdl_mixer": the sound card backend over SDL_mixer.
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/plugin.h"

#include <SDL.h>
#include <dlfcn.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kr {

namespace {

struct MixerClip : AudioClipData {
  Mix_Chunk* chunk = nullptr;
  ~MixerClip() override {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

int MixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

class SdlMixerBackend : public AudioBackend {
 public:
  explicit SdlMixerBackend(int voices) : channel_voice_(static_cast<std::size_t>(voices), 0) {}
  ~SdlMixerBackend() override {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* Name() const override { return "sdl_mixer"; }

  std::unique_ptr<AudioClipData> Load(const std::string& bytes, const std::string& contentPath, double& lengthSeconds,
                                      std::string& error) override {
    // The mixer decodes into its own buffer, so the bytes need not outlive the call.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) {
      error = contentPath + ": " + Mix_GetError();
      return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    int bytesPerFrame = channels * int(SDL_AUDIO_BITSIZE(format) / 8);
    lengthSeconds = bytesPerFrame > 0 && freq > 0 ? double(chunk->alen) / bytesPerFrame / freq : 0;
    auto clip = std::make_unique<MixerClip>();
    clip->chunk = chunk;
    return clip;
  }

  VoiceId Start(const VoiceRequest& r) override {
    auto* clip = r.clip ? dynamic_cast<MixerClip*>(r.clip->Data()) : nullptr;
    if (!clip) return 0;
    int ch = Mix_PlayChannel(-1, clip->chunk, r.loop ? -1 : 0);
    if (ch < 0 || ch >= int(channel_voice_.size())) return 0;
    Mix_Volume(ch, MixVolume(r.volume));
    float right = std::clamp(1 + r.pan, 0.0f, 1.0f), left = std::clamp(1 - r.pan, 0.0f, 1.0f);
    Mix_SetPanning(ch, Uint8(std::lround(left * 255)), Uint8(std::lround(right * 255)));
    VoiceId id = ++next_;
    channel_voice_[std::size_t(ch)] = id;
    return id;
  }

  void Stop(VoiceId v) override {
    int ch = Channel(v);
    if (ch >= 0) {
      Mix_HaltChannel(ch);
      channel_voice_[std::size_t(ch)] = 0;
    }
  }

  void SetPaused(VoiceId v, bool paused) override {
    int ch = Channel(v);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
  }

  void SetVolume(VoiceId v, float volume) override {
    int ch = Channel(v);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
  }

  VoiceState State(VoiceId v) const override {
    int ch = Channel(v);
    if (ch < 0 || !Mix_Playing(ch)) return VoiceState::Stopped;
    return Mix_Paused(ch) ? VoiceState::Paused : VoiceState::Playing;
  }

 private:
  // A channel belongs to the voice that started on it last; a finished channel that was reused
  // no longer answers for the old voice.
  int Channel(VoiceId v) const {
    if (v == 0) return -1;
    for (std::size_t i = 0; i < channel_voice_.size(); ++i)
      if (channel_voice_[i] == v) return static_cast<int>(i);
    return -1;
  }

  std::vector<VoiceId> channel_voice_;
  VoiceId next_ = 0;
};

}  // namespace

namespace {

// ALSA's library prints its own error lines to stderr when a device cannot be opened (no sound card
// on a server or in CI); the reason reaches us through SDL anyway and is logged once.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// SDL loads ALSA at run time, so the handler is set the same way; without ALSA there is nothing to
// quiet. The library stays loaded for the life of the process (SDL holds it too).
void QuietAlsaErrors() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsa);
}

}  // namespace

}  // namespace kr

KR_PLUGIN_EXPORT kr::AudioBackend* KrOpenSdlMixerBackend(const kr::SdlMixerOptions& o, std::string& error) {
  using namespace kr;
  QuietAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(o.frequency, MIX_DEFAULT_FORMAT, 2, o.bufferFrames) != 0) {
    error = std::string("cannot open the sound device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int voices = std::max(1, o.voices);
  Mix_AllocateChannels(voices);
  return new SdlMixerBackend(voices);
}
