// VehicleListShowroom: fills the showroom of "F_Upgrade" from the vehicle list (content/vehicles.json)
// when it is created. It sits on the turntable's vehicle group; showroom vehicle i ("Vehicle" and i,
// UpgradeManager.mg_Vehicles[i], the unlock string's character i) is the list's vehicle i as a
// display model: the model of its body kind on its wheels, in its paint, hidden at `position` and
// `rotation` (local to the group) until the showroom slides it in. The manager's prices
// (mi_VehicleCost) are the list's.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kickramp {

class UpgradeManager;

class VehicleListShowroom : public kr::Component {
 public:
  kr::Ref<UpgradeManager> upgradeManager;
  kr::Vec3 position;
  kr::Vec3 rotation;  // Euler degrees

  void OnCreate() override;
};

}  // namespace kickramp
