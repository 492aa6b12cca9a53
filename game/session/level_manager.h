// LevelManager: the level's checkpoints, its base score and the checkpoint reached.
//
// `currentCheckPoint` is static so that it survives a reload of the game scene: the resume path
// names the level it reloads in `resumeScene`, and the vehicle restarts there at the last checkpoint
// reached. Every other start of a level (a menu, a level button, the next-level button, a replay)
// begins at checkpoint 0, whatever an earlier run left behind: a finish body ends a run without
// resetting the index, and it would otherwise place the next level's vehicle at a later checkpoint.
// Completion, failure, retry and home reset it to 0 too. The vehicle places itself at
// checkPoints[currentCheckPoint]; the checkpoint objects share the vehicle's parent space (the
// course root sits at the origin), so their local position and rotation are where the vehicle goes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class LevelManager : public kr::Component {
 public:
  KR_STATIC(LevelManager, int, currentCheckPoint, 0);
  // The scene the resume path is reloading; the level manager that starts in it keeps the index,
  // any other starts the level at checkpoint 0. Cleared when a level manager starts.
  KR_STATIC(LevelManager, std::string, resumeScene, {});
  // The level manager of the loaded game scene; null before one starts and after its scene goes.
  KR_INSTANCE_SLOT(LevelManager, _instance, {.fill = kr::kAtStart});

  // In course order; element 0 is the start.
  std::vector<kr::Ref<kr::Object>> checkPoints;
  // Coins the level-complete page pays for this level.
  int levelScore = 0;

  void OnStart() override;

  // The checkpoint the vehicle starts from: checkPoints[currentCheckPoint]; null when the index is
  // outside the list or that entry is gone.
  kr::Object* CurrentCheckPointObject() const;
};

}  // namespace kickramp
