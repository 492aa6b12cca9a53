// VehicleListHolder: fills the game scene's vehicle holder from the vehicle list (content/vehicles.json)
// when it is created: vehicle i of the list becomes holder vehicle i (InGameCarHandler's
// mg_inGameCarArray, chosen by "SelectedVehicle"), an instance of the entry's template, painted,
// tuned and named after the entry, hidden until the holder shows it. A scene whose vehicles wait for a
// start sequence sets `canControl` false; the sequence switches the shown vehicle's control on.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class VehicleListHolder : public kr::Component {
 public:
  bool canControl = true;  // the built vehicles' controller takes input (a scene may start with it off)

  void OnCreate() override;
};

}  // namespace kickramp
