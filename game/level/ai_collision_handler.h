// AiCollisionHandler: a traffic vehicle on a waypoint route. Its body is kinematic (the mover alone
// moves it) until the player's vehicle hits it; then it becomes a physical wreck under gravity,
// its mover stops, it is thrown ahead at 1.5 times the player's velocity, and an optional fire
// effect is attached at the first contact point. A wreck stays physical; later hits throw it again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace kr {
class RigidBody;
class WaypointMover;
}  // namespace kr

namespace kickramp {

class AiCollisionHandler : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  kr::AssetRef obj_Fire;  // optional fire template

  bool IsWrecked() const { return wrecked_; }

  void OnStart() override;
  void OnCollision(const kr::Collision& collision) override;

 private:
  kr::Ref<kr::WaypointMover> script_mover;
  kr::Ref<kr::RigidBody> rgb_vehicle;
  bool wrecked_ = false;
};

}  // namespace kickramp
