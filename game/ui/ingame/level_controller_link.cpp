/*
 * Reaches the live GameManager from interface buttons: Call resolves an operation by name through
 * the type registry at each press, while ResumeFromCheckpoint reloads the scene itself.
 */
#include "game/ui/ingame/level_controller_link.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/level/game_manager.h"
#include "game/session/level_manager.h"

namespace kickramp {

KR_REGISTER_COMPONENT(LevelControllerLink) {
  KR_OPS(Call, ResumeFromCheckpoint);
}

void LevelControllerLink::Call(std::string op) {
  GameManager* gm = GameManager::_instance.Get();
  if (!gm) {
    Log().Warning("LevelControllerLink: no level controller in this scene for " + op);
    return;
  }
  const kr::TypeRegistry& reg = kr::TypeRegistry::Global();
  const kr::ComponentType* type = reg.TypeOf(*gm);
  const kr::OpInfo* info = type ? reg.FindOp(*type, op) : nullptr;
  // Operations that take an argument are refused, because the call below passes only an empty
  // Value.
  if (!info || info->arg != kr::ArgKind::None) {
    Log().Error("LevelControllerLink: GameManager has no operation " + op + " without argument");
    return;
  }
  kr::Value result;
  std::string error;
  if (!info->call(*gm, kr::Value(), result, error)) Log().Error("LevelControllerLink: " + op + ": " + error);
}

void LevelControllerLink::ResumeFromCheckpoint() {
  kr::Engine& e = GetEngine();
  e.SetTimeScale(1);
  // Set before the load is requested, so the mark is in place for the scene that comes up.
  LevelManager::resumeScene = e.CurrentSceneName();
  e.LoadScene(e.CurrentSceneIndex());
}

}  // namespace kickramp
