/*
 * Tells the AudioService which listener is in use as listeners come and go, and does nothing in a
 * run without that service.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kr {

void AudioListener::OnActivate() {
  if (auto* a = GetEngine().GetService<AudioService>()) a->SetListener(this);
}

void AudioListener::OnDeactivate() {
  if (auto* a = GetEngine().GetService<AudioService>()) a->ClearListener(this);
}

KR_REGISTER_COMPONENT(AudioListener) {}

}  // namespace kr
