/*
 * Keeps the settings page in step with the stored preferences. OnStart shows the stored steering
 * choice and the current sound state, and each press then writes its preference and updates the
 * picture directly, without reading the page again. Steering, Arrow and Tilt all go through
 * Choose.
 */
#include "game/ui/menu/settings.h"

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

void Settings::OnStart() {
  // Read as a raw int, with the key's fallback when nothing is stored. A stored 7 is neither 0 nor
  // 1 and so lights the arrows.
  const int c = PlayerPrefs(GetEngine()).GetInt(StaticVariables::sv_iprefControls, keys::Controls.fallback);
  PageSet::Show(steer, c == 1);
  PageSet::Show(arrow, c != 0 && c != 1);
  PageSet::Show(tilt, c == 0);
  const auto* audio = GetEngine().GetService<kr::AudioService>();
  // The picture follows the master volume here, not "soundKey"; without an audio service it shows
  // on.
  ShowSprite(audio ? audio->MasterVolume() != 0 : true);
}

void Settings::ShowSprite(bool on) {
  // Sprite 1 is on and 0 is off; with a single sprite in the list, on leaves the image unchanged.
  const std::size_t i = on ? 1 : 0;
  if (kr::Image* img = SoundButn.Get())
    if (i < SoundSprites.size()) img->SetSprite(SoundSprites[i]);
}

void Settings::MuteSound() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  if (keys::SoundKey.Get(prefs)) {
    keys::SoundKey.Set(prefs, false);
    ShowSprite(false);
    Log().Info("off sound");
  } else {
    ShowSprite(true);
    keys::SoundKey.Set(prefs, true);
    Log().Info("on sound");
  }
}

void Settings::MuteMusic() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // May be null: the preference and the picture still change, only the track is left alone.
  SoundManager* music = SoundManager::_instance.Get();
  if (keys::MusicKey.Get(prefs)) {
    ShowSprite(false);
    keys::MusicKey.Set(prefs, false);
    if (music) music->StopMusic(0);
  } else {
    ShowSprite(true);
    keys::MusicKey.Set(prefs, true);
    if (music) music->PlayMusic(0);
  }
}

// Stores the choice and lights one highlight, so Choose(2) shows arrow and hides the other two.
void Settings::Choose(int controls) {
  PlayerPrefs(GetEngine()).SetInt(StaticVariables::sv_iprefControls, controls);
  PageSet::Show(steer, controls == 1);
  PageSet::Show(arrow, controls == 2);
  PageSet::Show(tilt, controls == 0);
}

void Settings::Steering() { Choose(1); }
void Settings::Arrow() { Choose(2); }
void Settings::Tilt() { Choose(0); }

void Settings::Prviacy() {
  // The default address is used when the setting is absent.
  const std::string url = GetEngine().GetSettings().GetString(kPrivacyUrlKey, kDefaultPrivacyUrl);
  if (auto* host = GetEngine().GetService<kr::Host>())
    host->OpenLink(url);
  else
    Log().Info("Settings: no host to open " + url);
}

KR_REGISTER_COMPONENT(Settings) {
  KR_FIELD(SoundSprites);
  // A settings row either shows a switch (SoundButn) or the steering choice; neither needs the other.
  KR_FIELDS(SoundButn, steer, arrow, tilt);
  KR_OPS(MuteSound, MuteMusic, Steering, Arrow, Tilt, Prviacy);
}

}  // namespace kickramp
