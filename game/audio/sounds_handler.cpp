/*
 * Keeps one music source and one effects source alive across scene loads and sets their volumes
 * from the stored sound status. A music change runs in a fixed order: the source is silenced,
 * given its clip, started, and then faded up to the level for that kind of music. Effects are
 * one-shot plays on the other source, so they leave the music alone. The fade handle is shared by
 * the music change, the fade and the sound toggle, each of which stops a running fade before
 * setting its own volume.
 */
#include "game/audio/sounds_handler.h"

#include "engine/script/script_statics.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/state/player_prefs.h"
#include "game/state/static_variables.h"

namespace kickramp {

// The status acts as a ceiling next to the kind's own level: status 0 gives 0 for both kinds, and
// status 1 gives the kind's level as long as that is not above 1.
float SoundsHandler::MusicVolumeFor(eBGSoundSource kind, int status) {
  const float loudest = kind == eBGSoundSource::GamePlay ? kGamePlayMusicVolume : kMusicVolume;
  return std::min(static_cast<float>(status), loudest);
}

// Only 1 counts as on, so 1 becomes 0 and any other stored value becomes 1.
int SoundsHandler::ToggledSoundStatus(int status) { return status != 1 ? 1 : 0; }

int SoundsHandler::SoundStatus() const { return StaticVariables::iSoundStatus(PlayerPrefs(GetEngine())); }

void SoundsHandler::OnCreate() {
  // The slot keeps the first handler; a later copy finds another one there.
  if (Instance.Get() != this) {
    Log().Info("sound: a SoundsHandler already plays; the copy on " + GetObject().Path() + " is removed");
    GetEngine().Destroy(&GetObject());
    // Returning here keeps the surplus copy from marking its tree as surviving or touching any
    // volume.
    return;
  }
  // Survival is a property of roots: the whole tree the player sits in is kept.
  kr::Object* root = &GetObject();
  while (root->Parent()) root = root->Parent();
  root->SetSurvivesSceneLoad(true);
  // Runs at creation so that both sources have volumes matching the stored status from the
  // beginning.
  SetSoundOnAwake();
}

void SoundsHandler::SetSoundOnAwake() {
  const int status = SoundStatus();
  if (kr::AudioSource* fx = _EffectsSoundssource.Get()) fx->SetVolume(static_cast<float>(status));
  // The level for menu music is the starting value; a change of music works it out again for the
  // new kind.
  BGVolume = MusicVolumeFor(eBGSoundSource::Menu, status);
  if (kr::AudioSource* music = _BGSoundsource.Get()) music->SetVolume(BGVolume);
}

void SoundsHandler::ChangeSoundState() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const int status = ToggledSoundStatus(StaticVariables::iSoundStatus(prefs));
  // The new status is stored before any volume is set, so code that reads it later agrees with
  // what is heard.
  StaticVariables::iSoundStatus(prefs, status);
  if (kr::AudioSource* fx = _EffectsSoundssource.Get()) fx->SetVolume(static_cast<float>(status));
  // Full volume, not the kind's fade level: the music plays at 1 after switching on until the next
  // music change fades it to its own level. A fade in progress would overwrite it, so it ends here.
  if (auto* tweens = GetEngine().GetService<kr::TweenService>()) tweens->Stop(fade_);
  if (kr::AudioSource* music = _BGSoundsource.Get()) music->SetVolume(static_cast<float>(status));
  // The master volume scales what the two sources here do not cover, such as sources placed in the
  // scenes.
  if (auto* audio = GetEngine().GetService<kr::AudioService>()) audio->SetMasterVolume(static_cast<float>(status));
  Log().Info("sound: status " + std::to_string(status));
}

void SoundsHandler::OnChangeBGSound(eBGSoundSource mSource) {
  // Asking for the kind already playing does nothing, so the track continues instead of starting
  // over when several pages ask for the same music.
  if (mSource == mState) return;
  mState = mSource;
  kr::AudioSource* music = _BGSoundsource.Get();
  // Handled before the kind is used as an index, since silence has no clip to look up.
  if (mSource == eBGSoundSource::NOSound) {
    if (auto* tweens = GetEngine().GetService<kr::TweenService>()) tweens->Stop(fade_);
    if (music) music->Stop();
    return;
  }
  const auto index = static_cast<std::size_t>(mSource);
  // A kind beyond the end of the list gets an empty clip, which is logged below, and the change
  // still goes on.
  const kr::AssetRef clip = index < _BGSounds.size() ? _BGSounds[index] : kr::AssetRef{};
  if (clip.Empty()) Log().Info("sound: no music clip for kind " + std::to_string(static_cast<int>(mSource)));
  if (music) {
    // Silent before the start, so the new track cannot blip at the old level.
    music->SetVolume(0);
    music->SetClip(clip);
    music->Play();
  }
  // Set before the fade starts, because the fade reads BGVolume as its target.
  BGVolume = MusicVolumeFor(mSource, SoundStatus());
  FadeVolumeOfBG(false);
}

void SoundsHandler::FadeVolumeOfBG(bool FadeOut) {
  kr::AudioSource* music = _BGSoundsource.Get();
  if (!music) return;
  // Fading out only brings the volume to 0; the source keeps playing and BGVolume is kept, so a
  // later fade in returns to the same level.
  const float target = FadeOut ? 0.0f : BGVolume;
  auto* tweens = GetEngine().GetService<kr::TweenService>();
  if (!tweens) {
    // Without a tween service the target is set at once, so the music does not stay at the silence
    // set before its start.
    updateVolumeTween(target);
    return;
  }
  tweens->Stop(fade_);
  // The fade starts from the current volume, so interrupting one halfway causes no jump.
  fade_ = tweens->Value(*this, music->Volume(), target, {.time = kFadeSeconds, .ease = kr::Ease::Linear},
                        [this](float v) { updateVolumeTween(v); });
}

void SoundsHandler::updateVolumeTween(float vl) {
  if (kr::AudioSource* music = _BGSoundsource.Get()) music->SetVolume(vl);
}

void SoundsHandler::PlayOnce(const kr::AssetRef& clip) {
  if (kr::AudioSource* fx = _EffectsSoundssource.Get()) fx->PlayOneShot(clip);
}

// Lets callers choose an effect by value; noSound is a valid choice that plays nothing.
void SoundsHandler::OnPlayEffect(eEffectSoundSource mEffects) {
  switch (mEffects) {
    case eEffectSoundSource::Button: PlayButtonSound(); break;
    case eEffectSoundSource::LevelFail: PlayLevelFail(); break;
    case eEffectSoundSource::LevelComplete: PlayLevelComplete(); break;
    case eEffectSoundSource::ArrowPull: PlayArrowPull(); break;
    case eEffectSoundSource::ArrowHit: PlayArrowHit(); break;
    case eEffectSoundSource::ArrowRelease: PlayArrowRelease(); break;
    case eEffectSoundSource::LevelFailResume: PlayLevelFailResume(); break;
    case eEffectSoundSource::noSound: break;
  }
}

void SoundsHandler::PlayButtonSound() { PlayOnce(_ButtonSound); }
void SoundsHandler::PlayLevelFail() { PlayOnce(_LFSound); }
void SoundsHandler::PlayLevelComplete() { PlayOnce(_LCSound); }
void SoundsHandler::PlayArrowPull() { PlayOnce(_ArrowPull); }
void SoundsHandler::PlayArrowRelease() { PlayOnce(_ArrowRelease); }
void SoundsHandler::PlayLevelFailResume() { PlayOnce(_LF_RESUMESound); }

void SoundsHandler::PlayArrowHit() {
  // With an empty list, size() - 1 would wrap round to the largest index, so the check must come
  // before the range is built.
  if (_ArrowHit.empty()) return;
  std::uniform_int_distribution<std::size_t> pick(0, _ArrowHit.size() - 1);
  PlayOnce(_ArrowHit[pick(random_)]);
}

KR_REGISTER_COMPONENT(SoundsHandler) {
  KR_FIELD(_BGSoundsource);
  // These two are registered through get and set methods, while the rest of the data is exposed as
  // plain fields.
  t.Property("BGVolume", &SoundsHandler::GetBGVolume, &SoundsHandler::SetBGVolume);
  t.Property("mState", &SoundsHandler::GetState, &SoundsHandler::SetState);
  KR_FIELDS(_EffectsSoundssource, _BGSounds, _ButtonSound, _LFSound, _LCSound, _LF_RESUMESound, _ArrowPull,
            _ArrowRelease, _ArrowHit);
  KR_OPS(SetSoundOnAwake, ChangeSoundState, OnChangeBGSound, FadeVolumeOfBG, updateVolumeTween, OnPlayEffect,
         PlayButtonSound, PlayLevelFail, PlayLevelComplete, PlayArrowPull, PlayArrowHit, PlayArrowRelease,
         PlayLevelFailResume);
}

}  // namespace kickramp
