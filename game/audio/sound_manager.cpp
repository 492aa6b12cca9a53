/*
 * Plays a scene's music and sounds by index, reading the stored switches again at each play
 * request. Starting the scene goes through the same gated path as any other caller. Turning a
 * switch off therefore blocks later plays but does not stop a source that is already playing.
 */
#include "game/audio/sound_manager.h"

#include "engine/script/script_statics.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

namespace {
constexpr std::string_view kGameScene = "InGame";

kr::AudioSource* At(const std::vector<kr::Ref<kr::AudioSource>>& sources, int index) {
  // The negative test comes first, since the cast would turn -1 into a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= sources.size()) return nullptr;
  return sources[static_cast<std::size_t>(index)].Get();
}
}  // namespace

bool SoundManager::IsGameScene(std::string_view sceneName) {
  if (!sceneName.starts_with(kGameScene)) return false;
  std::string_view level = sceneName.substr(kGameScene.size());
  // An empty rest passes, so "InGame" and "InGame12" match while "InGameMenu" does not. The cast
  // is needed because isdigit is undefined for negative char values.
  return std::all_of(level.begin(), level.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

void SoundManager::OnStart() {
  if (IsGameScene(GetEngine().CurrentSceneName())) PlayMusic(0);
}

void SoundManager::PlayMusic(int indx) {
  if (!keys::MusicKey.Get(PlayerPrefs(GetEngine()))) return;
  kr::AudioSource* music = At(bgMusic, indx);
  if (!music) return;
  music->Play();
  Log().Info("sound: music " + std::to_string(indx) + " (" + music->clip.path + ")");
}

void SoundManager::PlaySound(int indx) {
  if (!keys::SoundKey.Get(PlayerPrefs(GetEngine()))) return;
  if (kr::AudioSource* sound = At(bgSounds, indx)) sound->Play();
}

// Without a gate, music started before the switch went off can still be stopped.
void SoundManager::StopMusic(int indx) {
  if (kr::AudioSource* music = At(bgMusic, indx)) music->Stop();
}

KR_REGISTER_COMPONENT(SoundManager) {
  KR_FIELDS(bgMusic, bgSounds);
  KR_OPS(PlayMusic, PlaySound, StopMusic);
}

}  // namespace kickramp
