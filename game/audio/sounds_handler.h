// SoundsHandler: the one persistent player of music and interface effects. It is created with the
// first scene (templates/audio/sounds_handler.json), its object survives every scene load, and it
// obeys the stored sound status `StaticVariables::iSoundStatus` (1 on, 0 off).
//
// Music goes by scene kind: `OnChangeBGSound` starts the kind's clip from silence and fades it in
// over 3 s of game time to `BGVolume` (0.5 at most, 0.25 at most for GamePlay, 0 when the status is
// off). Asking for the kind already selected keeps it playing untouched, so consecutive scenes of one
// kind share one unbroken track.
//
// Effects fire once on the effects source, whose volume is the status (0 or 1).
//
// The object this component sits on belongs to the player: a second SoundsHandler (the first scene
// loaded again) destroys its own object at once and the running player carries on.
//
// Failures are absorbed: a missing source, clip or tweening service silences or shortens the sound,
// nothing more. `Instance` is null when no player exists (a scene started on its own); callers check
// it before use.
#pragma once

#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/tween/tween_service.h"
#include "engine/script/script_statics.h"
#include "game/state/game_enums.h"

namespace kr {
class AudioSource;
}

namespace kickramp {

class SoundsHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(SoundsHandler, Instance, {.fillIfEmpty = kr::kAtCreate});

  // Seconds of a music fade; game time, so it stalls with the time scale.
  static constexpr double kFadeSeconds = 3.0;
  // Loudest music level of each kind at sound status 1.
  static constexpr float kMusicVolume = 0.5f;
  static constexpr float kGamePlayMusicVolume = 0.25f;

  // --- set in the scene ---
  kr::Ref<kr::AudioSource> _BGSoundsource;        // music; loops
  kr::Ref<kr::AudioSource> _EffectsSoundssource;  // effects, as one-shots
  std::vector<kr::AssetRef> _BGSounds;            // music by eBGSoundSource index: Menu, GamePlay, Upgrade
  kr::AssetRef _ButtonSound, _LFSound, _LCSound, _LF_RESUMESound, _ArrowPull, _ArrowRelease;
  std::vector<kr::AssetRef> _ArrowHit;            // landing-impact variants, one picked at random

  // The music level for `kind` under sound status `status`: the smaller of the status and the kind's
  // loudest level. Statuses other than 0 and 1 are taken as they are (a stored 5 still gives 0.5).
  static float MusicVolumeFor(eBGSoundSource kind, int status);
  // The status a toggle stores after `status`: 1 unless it was exactly 1.
  static int ToggledSoundStatus(int status);

  void OnCreate() override;

  // Effects at the status, music at the menu level under the status.
  void SetSoundOnAwake();
  // The sound on/off toggle of the menu pages: flips and stores the status, then sets the effects
  // volume, the music volume and the master listener volume to it.
  void ChangeSoundState();
  void OnChangeBGSound(eBGSoundSource mSource);
  // Tweens the music volume from where it is to 0 (FadeOut) or to `BGVolume`, linearly over
  // kFadeSeconds; a fade already running is stopped first.
  void FadeVolumeOfBG(bool FadeOut);
  void updateVolumeTween(float vl);
  // Fires the effect's clip once; noSound and values outside the enumeration play nothing.
  void OnPlayEffect(eEffectSoundSource mEffects);
  void PlayButtonSound();
  void PlayLevelFail();
  void PlayLevelComplete();
  void PlayArrowPull();
  void PlayArrowHit();
  void PlayArrowRelease();
  void PlayLevelFailResume();

  // The music level the next fade aims at, and the music kind now selected.
  float GetBGVolume() const { return BGVolume; }
  eBGSoundSource GetState() const { return mState; }
  // For scripts that set up a state to check (registered as BGVolume and mState).
  void SetBGVolume(float volume) { BGVolume = volume; }
  void SetState(eBGSoundSource state) { mState = state; }

 private:
  int SoundStatus() const;
  void PlayOnce(const kr::AssetRef& clip);

  float BGVolume = kMusicVolume;
  eBGSoundSource mState = eBGSoundSource::NOSound;
  kr::TweenId fade_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace kickramp
