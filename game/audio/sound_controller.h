// SoundController: plays a scene's clips at a world position (a crash explosion, a dinosaur's roar),
// attenuated and panned relative to the scene's audio listener. The master listener volume, and so
// the stored sound status, applies; the string switches do not.
//
// `instance` is the controller of the loaded scene, null once that scene is gone; callers check it
// before use. A missing clip plays nothing.
#pragma once

#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/script/script_statics.h"

namespace kickramp {

class SoundController : public kr::Component {
 public:
  // Taken at creation as well as at the start, so callers that start first already find it.
  KR_INSTANCE_SLOT(SoundController, instance, {.fill = kr::kAtCreate | kr::kAtStart});

  std::vector<kr::AssetRef> Sounds;    // kept for the scenes that list clips here; nothing plays them
  kr::AssetRef Explosion;
  std::vector<kr::AssetRef> DinoRoar;  // variants, one picked at random per roar

  void PlayExplosionSound(kr::Vec3 pos);
  void DinoRoarrrr(kr::Vec3 pos);

 private:
  void PlayAt(const kr::AssetRef& clip, kr::Vec3 pos);

  std::mt19937 random_{std::random_device{}()};
};

}  // namespace kickramp
