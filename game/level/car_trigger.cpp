/*
 * Reacts to the object tagged "Player" entering a trigger volume, with one action per trigger
 * type. The action goes to a scene singleton (level manager, level controller, sound manager) or
 * to a component on the trigger's own object, and is skipped when that is absent. Checkpoint
 * progress lives in a static of LevelManager, so it is shared between triggers and survives their
 * destruction.
 */
#include "game/level/car_trigger.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "game/audio/sound_manager.h"
#include "game/level/game_manager.h"
#include "game/level/parking.h"
#include "game/level/surprise_box.h"
#include "game/session/level_manager.h"

namespace kickramp {

namespace {
constexpr int kCheckpointSound = 0;  // effect of the scene's sound manager
}

void CarTrigger::OnTriggerEnter(kr::Collider& other) {
  kr::Object& o = other.GetObject();
  if (o.Tag() != "Player") return;
  Log().Info("+++trigger name " + o.Name());
  GameManager* gm = GameManager::_instance.Get();
  switch (_triggerType) {
    case triggerType::star:
      break;
    case triggerType::checkpoint: {
      // With three checkpoints, index 1 becomes 2, and a further one would give 3 but is held at
      // 2. Without a level manager the count has no upper limit.
      int next = LevelManager::currentCheckPoint + 1;
      if (LevelManager* lm = LevelManager::_instance.Get()) {
        // Held at the last checkpoint; a level without checkpoints keeps index 0.
        int last = std::max(0, static_cast<int>(lm->checkPoints.size()) - 1);
        next = std::min(next, last);
      }
      LevelManager::currentCheckPoint = next;
      Log().Info("checkPoint " + std::to_string(next));
      // Each checkpoint counts once.
      GetEngine().Destroy(&GetObject());
      // The sound manager plays the effect, not this object, which has just been given up for
      // destruction.
      if (SoundManager* sm = SoundManager::_instance.Get()) sm->PlaySound(kCheckpointSound);
      break;
    }
    case triggerType::lfTrigger:
      // The page-state game scenes have no level controller: their run ends on the fail results.
      if (gm) gm->CallReview();
      else onCourseEnded.Invoke(&Log(), kr::Value(false));
      break;
    case triggerType::finishTrigger:
      Log().Info("finish trigger enter");
      break;
    case triggerType::parkingTrigger:
      Log().Info("parking trigger enter");
      // The Parking component must sit on the same object as the trigger. Only the entry is
      // recorded here; this class does not clear the flag when the vehicle leaves.
      if (Parking* p = GetComponent<Parking>()) p->isParking = true;
      break;
    case triggerType::surpriseBoxTrigger:
      if (SurpriseBox* b = GetComponent<SurpriseBox>()) b->CollectBox();
      break;
    case triggerType::boxTriggerHelp:
      if (gm) gm->ShowBluePrintHelp();
      break;
  }
}

KR_REGISTER_ENUM(CarTrigger::triggerType, {{"star", 0},
                                           {"checkpoint", 1},
                                           {"lfTrigger", 2},
                                           {"finishTrigger", 3},
                                           {"parkingTrigger", 4},
                                           {"surpriseBoxTrigger", 5},
                                           {"boxTriggerHelp", 6}});

KR_REGISTER_COMPONENT(CarTrigger) {
  KR_FIELD(_triggerType);
  // Declares the one boolean that OnTriggerEnter passes when it invokes the event.
  KR_FIELD(onCourseEnded).Passes(kr::ArgKind::Bool);
}

}  // namespace kickramp
