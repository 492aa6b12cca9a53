/*
 * Turns the entry point found in the plugin into a call through OpenFn, whose signature must match
 * the exported function, and takes ownership of the raw pointer it returns.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include "engine/core/plugin.h"

namespace kr {

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(const SdlMixerOptions& options, std::string& error) {
  using OpenFn = AudioBackend* (*)(const SdlMixerOptions&, std::string&);
  std::string why;
  auto open = reinterpret_cast<OpenFn>(FindPluginSymbol("sdl_mixer", "KrOpenSdlMixerBackend", why));
  if (!open) {
    error = "the sound card backend is not available: " + why;
    return nullptr;
  }
  return std::unique_ptr<AudioBackend>(open(options, error));
}

}  // namespace kr
