/*
 * Copies the stored sound status to the master volume at the moment of the call; a later status
 * change needs another call.
 */
#include "game/audio/listener_volume.h"

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "game/state/player_prefs.h"
#include "game/state/static_variables.h"

namespace kickramp {

void ApplySoundStatusToListener(kr::Engine& engine) {
  auto* audio = engine.GetService<kr::AudioService>();
  if (!audio) return;
  audio->SetMasterVolume(static_cast<float>(StaticVariables::iSoundStatus(PlayerPrefs(engine))));
}

}  // namespace kickramp
