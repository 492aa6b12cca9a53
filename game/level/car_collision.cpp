/*
 * Turns a crash by the object tagged "Player" into a call on the level controller, chosen by the
 * piece's type. The interface root is looked up at start and kept for the resume offer test. In a
 * scene without a level controller a crash has no effect.
 */
#include "game/level/car_collision.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/collision.h"
#include "game/level/game_manager.h"
#include "game/level/in_game_ui_root.h"

namespace kickramp {

static const kr::EnumRegistrar<CarCollision::collisionType> kCollisionTypeNames(
    "CarCollision.collisionType", {{"hitCollider", 0}, {"hitObject", 1}, {"hitSideGround", 2}, {"hitRoad", 3}});

KR_REGISTER_COMPONENT(CarCollision) { KR_FIELD(_collisionType); }

void CarCollision::OnStart() { ui_ = InGameUiRoot::FindIn(GetEngine()); }

bool CarCollision::ResumeOfferShowing() {
  // The root may not have been there when the piece started, so the search is repeated until it
  // succeeds. Without a root the offer counts as hidden.
  if (!ui_) ui_ = InGameUiRoot::FindIn(GetEngine());
  InGameUiRoot* ui = ui_.Get();
  return ui && ui->PageVisible(InGameUiRoot::kResumeOfferPage);
}

void CarCollision::OnCollision(const kr::Collision& collision) {
  if (!collision.other || collision.other->Tag() != "Player") return;
  GameManager* gm = GameManager::_instance.Get();
  switch (_collisionType) {
    case collisionType::hitCollider:
      if (gm && !ResumeOfferShowing()) gm->CheckPlayerHealth();
      break;
    case collisionType::hitSideGround:
      if (gm) gm->CheckPlayerHealthOnSide();
      break;
    case collisionType::hitObject:
    case collisionType::hitRoad:
      break;
  }
}

}  // namespace kickramp
