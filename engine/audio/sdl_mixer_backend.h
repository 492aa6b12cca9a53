// The SDL_mixer backend: clips decoded into memory (WAV, OGG), played on a fixed set of mixing
// channels. Opening it initialises SDL audio and the output device; closing releases both. The
// backend lives in the plugin "sdl_mixer" (engine/audio/sdl_mixer), loaded on the first open, so a
// silent run never loads SDL_mixer and its decoders.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace kr {

struct SdlMixerOptions {
  int frequency = 44100;  // output sample rate, Hz
  int bufferFrames = 1024;
  int voices = 32;        // mixing channels: sounds that can play at once
};

// Null with `error` saying why the device could not be opened (no sound card, no server, the
// plugin or a library it needs is not installed).
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(const SdlMixerOptions& options, std::string& error);

}  // namespace kr
