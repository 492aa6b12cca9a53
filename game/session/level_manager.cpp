/*
 * Decides at start whether the static checkpoint index is kept or set back to 0, and resolves that
 * index to an object on request.
 */
#include "game/session/level_manager.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/script/script_statics.h"

namespace kickramp {

void LevelManager::OnStart() {
  if (resumeScene != GetEngine().CurrentSceneName()) currentCheckPoint = 0;
  resumeScene.clear();
}

kr::Object* LevelManager::CurrentCheckPointObject() const {
  // With 3 checkpoints, 0 to 2 pass; -1 and 3 give null. The size is cast to int so that the
  // comparison stays signed.
  if (currentCheckPoint < 0 || currentCheckPoint >= static_cast<int>(checkPoints.size())) return nullptr;
  return checkPoints[static_cast<std::size_t>(currentCheckPoint)].Get();
}

KR_REGISTER_COMPONENT(LevelManager) {
  KR_FIELDS(checkPoints, levelScore);
}

}  // namespace kickramp
