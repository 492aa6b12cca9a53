// CarCollision: a course piece's reaction to the player's vehicle (the body tagged "Player")
// crashing into it, by the piece's type:
//  - hitCollider: one point of health through the level controller (which spends at most one point
//    every 3 s, across every piece), except while the resume offer page is showing;
//  - hitSideGround: the side-scrape warning for 3 s, no health lost;
//  - hitObject, hitRoad: nothing (the road and props are driven on and pushed about).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kickramp {

class InGameUiRoot;

class CarCollision : public kr::Component {
 public:
  enum class collisionType : int { hitCollider = 0, hitObject = 1, hitSideGround = 2, hitRoad = 3 };

  collisionType _collisionType = collisionType::hitCollider;

  void OnStart() override;
  void OnCollision(const kr::Collision& collision) override;

 private:
  bool ResumeOfferShowing();

  kr::Ref<InGameUiRoot> ui_;
};

}  // namespace kickramp
