// VehiclePagesMenu: what the vehicle pages (VehicleSelection, CarSelection) ask of the menu they sit
// in. The level-session menu controller (MenuManager, game/ui/menu) implements it; a page names
// its menu in its `menu` field, so the garage needs no header of the folder above.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class VehiclePagesMenu : public kr::Component {
 public:
  // The menu's store page (a purchase the balance cannot cover).
  virtual void OpenStore() = 0;
  // The menu's showroom vehicles (the vehicle page has become active).
  virtual void ShowShowroomVehicles() = 0;
};

}  // namespace kickramp
