/*
 * Decides at scene start whether the vehicle resumes or starts over. The static index outlives the
 * load, but OnStart keeps it only when resumeScene names the scene now running.
 */
#include "game/level/level_manager.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/script/script_statics.h"

namespace kickramp {

void LevelManager::OnStart() {
  _instance = this;
  if (resumeScene != GetEngine().CurrentSceneName()) currentCheckPoint = 0;
  // One request serves one load: unless it is set again, a later load of the same scene starts at
  // checkpoint 0.
  resumeScene.clear();
}

kr::Object* LevelManager::CurrentCheckPointObject() const {
  // The index can outlive the list it was set for: with 3 checkpoints, 3 gives null.
  if (currentCheckPoint < 0 || currentCheckPoint >= static_cast<int>(checkPoints.size())) return nullptr;
  return checkPoints[static_cast<std::size_t>(currentCheckPoint)].Get();
}

KR_REGISTER_COMPONENT(LevelManager) {
  t.Field("checkPoints", &LevelManager::checkPoints);
  t.Field("levelScore", &LevelManager::levelScore);
}

KR_SCRIPT_STATIC("LevelManager.currentCheckPoint", LevelManager::currentCheckPoint);
KR_SCRIPT_STATIC("LevelManager.resumeScene", LevelManager::resumeScene);

// Scripts reach the live instance as Static.LevelManager._instance; a relaunch clears it.
KR_SCRIPT_STATIC("LevelManager._instance", LevelManager::_instance);

}  // namespace kickramp
