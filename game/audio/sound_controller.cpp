#include "game/audio/sound_controller.h"

#include "engine/script/script_statics.h"

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kickramp {

void SoundController::PlayAt(const kr::AssetRef& clip, kr::Vec3 pos) {
  if (auto* audio = GetEngine().GetService<kr::AudioService>()) audio->PlayClipAtPoint(clip, pos);
}

void SoundController::PlayExplosionSound(kr::Vec3 pos) { PlayAt(Explosion, pos); }

void SoundController::DinoRoarrrr(kr::Vec3 pos) {
  if (DinoRoar.empty()) return;
  std::uniform_int_distribution<std::size_t> pick(0, DinoRoar.size() - 1);
  PlayAt(DinoRoar[pick(random_)], pos);
}

// The plays take a world position, which registered operations cannot carry; code calls them.
KR_REGISTER_COMPONENT(SoundController) {
  KR_FIELDS(Sounds, Explosion, DinoRoar);
}

}  // namespace kickramp
