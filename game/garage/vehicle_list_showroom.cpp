/*
 * Builds a hidden display model under its own object for each listed vehicle and gives the models
 * and prices to the linked UpgradeManager. Both lists grow in the same pass, so one showroom index
 * selects a model and its cost.
 */
#include "game/garage/vehicle_list_showroom.h"

#include <string>

#include "engine/core/content_list.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/garage/upgrade_manager.h"
#include "game/vehicle/vehicle_display.h"
#include "game/vehicle/vehicle_list.h"

namespace kickramp {

KR_REGISTER_COMPONENT(VehicleListShowroom) {
  KR_FIELDS(upgradeManager, position, rotation);
}

void VehicleListShowroom::OnCreate() {
  VehicleList list;
  if (!kr::LoadContentListFor(GetEngine(), &LoadVehicleList, list, "VehicleListShowroom", "the showroom stays empty"))
    return;
  UpgradeManager* manager = upgradeManager.Get();
  // Cleared only after a successful load, so a failed one leaves the manager's lists alone.
  if (manager) {
    manager->mg_Vehicles.clear();
    manager->mi_VehicleCost.clear();
  }
  for (std::size_t i = 0; i < list.vehicles.size(); ++i) {
    const VehicleEntry& entry = list.vehicles[i];
    kr::Object* shown = BuildVehicleDisplay(GetEngine(), entry, GetObject());
    shown->SetActive(false);
    shown->SetName("Vehicle" + std::to_string(i));
    // UpgradeManager slides vehicles along x and z only, so the height set here stays.
    shown->SetLocalPosition(position);
    shown->SetLocalRotation(kr::Quat::Euler(rotation));
    if (manager) {
      manager->mg_Vehicles.emplace_back(shown);
      manager->mi_VehicleCost.push_back(entry.price);
    }
  }
}

}  // namespace kickramp
