#include "game/level/level_manager.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/script/script_statics.h"

namespace kickramp {

void LevelManager::OnStart() { _instance = this; }

kr::Object* LevelManager::CurrentCheckPointObject() const {
  if (checkPoints.empty()) return nullptr;
  int i = std::clamp(currentCheckPoint, 0, static_cast<int>(checkPoints.size()) - 1);
  return checkPoints[static_cast<std::size_t>(i)].Get();
}

KR_REGISTER_COMPONENT(LevelManager) {
  t.Field("checkPoints", &LevelManager::checkPoints);
  t.Field("levelScore", &LevelManager::levelScore);
}

KR_SCRIPT_STATIC("LevelManager.currentCheckPoint", LevelManager::currentCheckPoint);

// Scripts reach the live instance as Static.LevelManager._instance; a relaunch clears it.
KR_SCRIPT_STATIC("LevelManager._instance", LevelManager::_instance);

}  // namespace kickramp
