// SoundManager: the sound manager of one scene (templates/audio/sound_manager.json). It plays the
// scene's pre-placed sources by index and obeys the two stored string switches: "musicKey" gates
// PlayMusic and "soundKey" gates PlaySound; both must read exactly "true" (absent reads as off).
// StopMusic is never gated. The stored sound status still acts through the master listener volume,
// so status 0 silences these sources too.
//
// `bgMusic`: 0 the scene's music, 1 the level-complete music, 2 the level-failed music.
// `bgSounds`: 0 the checkpoint (and menu page) sound, 1 the box pick-up sound.
// An index without a source plays nothing. `_instance` is the manager of the loaded scene, null
// once that scene is gone; callers check it before use.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class AudioSource;
}

namespace kickramp {

class SoundManager : public kr::Component {
 public:
  // Taken at creation as well as at the start, so a controller that starts before this manager in
  // the same scene already finds it.
  KR_INSTANCE_SLOT(SoundManager, _instance, {.fill = kr::kAtCreate | kr::kAtStart});

  std::vector<kr::Ref<kr::AudioSource>> bgMusic;
  std::vector<kr::Ref<kr::AudioSource>> bgSounds;

  // The game scene of the level-session family: "InGame", or "InGame" followed by a level number
  // (the same scene, loaded for that level).
  static bool IsGameScene(std::string_view sceneName);

  // In the game scene the scene's music starts (still under "musicKey").
  void OnStart() override;
  void PlayMusic(int indx);
  void PlaySound(int indx);
  void StopMusic(int indx);
};

}  // namespace kickramp
