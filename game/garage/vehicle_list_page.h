// VehicleListPage: fills a vehicle page of the menus from the vehicle list (content/vehicles.json)
// when it is created: the selection page (`selection`, VehicleSelection: every vehicle, numbered
// from 0) or the carousel (`carousel`, CarSelection: the carousel's vehicles, numbered from 1).
// Vehicle i of the page gets a display model of its body kind in its paint, a name plate and a
// statistics panel (its description and its handling figures), at index i of the page's model,
// name and panel lists, and its price. The page's own first vehicle, name plate and panel, as the
// scene authored them, give the pose and the look of the made ones and are then removed with the
// rest of the authored ones.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kickramp {

class CarSelection;
class VehicleSelection;
struct VehicleEntry;

class VehicleListPage : public kr::Component {
 public:
  kr::Ref<VehicleSelection> selection;
  kr::Ref<CarSelection> carousel;

  void OnCreate() override;
};

// The statistics panel's text: the description, then top speed, power and weight.
std::string VehicleSpecText(const VehicleEntry& e);

}  // namespace kickramp
