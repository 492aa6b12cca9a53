// VehicleListHolder: fills the game scene's vehicle holder from the vehicle list (content/vehicles.json)
// when it is created: vehicle i of the list becomes holder vehicle i (InGameCarHandler's
// mg_inGameCarArray, chosen by "SelectedVehicle"), an instance of the entry's template, painted,
// tuned and named after the entry, hidden until the holder shows it. A scene whose vehicles wait for a
// start sequence sets `canControl` false; the sequence switches the shown vehicle's control on.
//
// The vehicles are built at run time, so the scene wires their events here: each built vehicle's
// VehicleController gets the calls of the holder's event of the same name (the HUD's air time,
// finish and "MyChar" zone handlers).
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace kickramp {

class VehicleListHolder : public kr::Component {
 public:
  bool canControl = true;  // the built vehicles' controller takes input (a scene may start with it off)

  // Handed to every built vehicle; see VehicleController for what each passes.
  kr::EventList onAirTimeStart;
  kr::EventList onAirTime;
  kr::EventList onAirTimeEnd;
  kr::EventList onFinish;
  kr::EventList onCharZoneEnter;
  kr::EventList onCharZoneExit;

  void OnCreate() override;
};

}  // namespace kickramp
