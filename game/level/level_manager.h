// LevelManager: the level's checkpoints, its base score and the checkpoint reached.
//
// `currentCheckPoint` is static so that it survives a reload of the game scene: the resume path
// reloads the level and the vehicle restarts at the last checkpoint reached. Completion, failure,
// retry and home reset it to 0. The vehicle places itself at checkPoints[currentCheckPoint]; the
// checkpoint objects share the vehicle's parent space (the course root sits at the origin), so
// their local position and rotation are where the vehicle goes.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kr {
class Object;
}

namespace kickramp {

class LevelManager : public kr::Component {
 public:
  static inline int currentCheckPoint = 0;
  // The level manager of the loaded game scene; null before one starts and after its scene goes.
  static inline kr::Ref<LevelManager> _instance;

  // In course order; element 0 is the start.
  std::vector<kr::Ref<kr::Object>> checkPoints;
  // Coins the level-complete page pays for this level.
  int levelScore = 0;

  void OnStart() override;

  // The checkpoint the vehicle starts from: checkPoints[currentCheckPoint], held inside the list;
  // null when the list is empty or that entry is gone.
  kr::Object* CurrentCheckPointObject() const;
};

}  // namespace kickramp
