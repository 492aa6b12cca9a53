/*
 * Builds one vehicle per entry of the vehicle list and hands them to the InGameCarHandler on the
 * same object. OnCreate does it in one pass: each template is instantiated under an inactive
 * staging object, tuned, given the control flag and event calls, switched off and only then moved
 * under the holder.
 */
#include "game/vehicle/vehicle_list_holder.h"

#include <iterator>
#include <string>

#include "engine/core/content_list.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/vehicle/in_game_car_handler.h"
#include "game/vehicle/vehicle_controller.h"
#include "game/vehicle/vehicle_list.h"

namespace kickramp {

KR_REGISTER_COMPONENT(VehicleListHolder) {
  KR_FIELDS(canControl, onAirTimeStart);
  KR_FIELD(onAirTime).Passes(kr::ArgKind::Float);
  KR_FIELD(onAirTimeEnd);
  KR_FIELD(onFinish).Passes(kr::ArgKind::Float);
  KR_FIELD(onCharZoneEnter).Passes(kr::ArgKind::Int);
  KR_FIELD(onCharZoneExit);
}

namespace {
// The holder's events in the order of VehicleController::kEvents.
constexpr kr::EventList VehicleListHolder::*kHandedEvents[] = {
    &VehicleListHolder::onAirTimeStart, &VehicleListHolder::onAirTime,       &VehicleListHolder::onAirTimeEnd,
    &VehicleListHolder::onFinish,       &VehicleListHolder::onCharZoneEnter, &VehicleListHolder::onCharZoneExit};
// Compares lengths only. OnCreate pairs the two tables by index, so their order has to be kept in
// step by hand.
static_assert(std::size(kHandedEvents) == std::size(VehicleController::kEvents));
}  // namespace

void VehicleListHolder::OnCreate() {
  kr::Engine& e = GetEngine();
  VehicleList list;
  if (!kr::LoadContentListFor(e, &LoadVehicleList, list, "VehicleListHolder",
                              "the holder keeps the vehicles its scene gives it"))
    return;
  auto* holder = GetObject().GetComponent<InGameCarHandler>();
  if (!holder) {
    Log().Error("VehicleListHolder: " + GetObject().Path() + " has no InGameCarHandler to fill");
    return;
  }
  // Built under a hidden staging object so that no vehicle wakes before the holder shows it.
  kr::Object* staging = e.CreateObject("Staging", &GetObject());
  staging->SetActive(false);
  // Cleared only after the list has loaded and the handler is found, so either failure leaves the
  // scene's own vehicles in place.
  holder->mg_inGameCarArray.clear();
  for (std::size_t i = 0; i < list.vehicles.size(); ++i) {
    const VehicleEntry& entry = list.vehicles[i];
    kr::Object* car = e.Instantiate(entry.templatePath, GetObject().Position(), GetObject().Rotation(), staging);
    if (!car) {
      Log().Error("VehicleListHolder: " + list.file + ": vehicle " + std::to_string(i) + " (" + entry.name +
                  "): template " + entry.templatePath + " does not load");
      // The empty slot keeps later vehicles at their list index: if entry 2 fails, entry 3 is
      // still element 3.
      holder->mg_inGameCarArray.emplace_back();
      continue;
    }
    ApplyVehicleEntry(entry, static_cast<int>(i), *car);
    if (auto* vpc = car->GetComponent<kr::VehiclePhysicsController>()) vpc->canControl = canControl;
    if (auto* vc = car->GetComponent<VehicleController>())
      for (std::size_t k = 0; k < std::size(kHandedEvents); ++k)
        (vc->*VehicleController::kEvents[k]).calls = (this->*kHandedEvents[k]).calls;
    // Switched off before it leaves the inactive staging object; the other order could wake it
    // under the holder.
    car->SetActive(false);
    car->SetParent(&GetObject(), false);
    holder->mg_inGameCarArray.emplace_back(car);
  }
  // Each built vehicle has been moved out by now, so none is destroyed with it.
  e.Destroy(staging);
}

}  // namespace kickramp
