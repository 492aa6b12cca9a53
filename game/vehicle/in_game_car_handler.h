// InGameCarHandler: the game scene's vehicle holder. It carries every drivable vehicle of the scene,
// all hidden, and shows the one stored under "SelectedVehicle" when the interface root asks for it.
// Save-point triggers record `Savepoint`; ResetCar puts the vehicle back there.
//
// `instance` is the holder that is active; callers check it before use.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class InGameCarHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(InGameCarHandler, instance, {.fillIfEmpty = kr::kAtActivate, .clear = kr::kAtDeactivate});

  std::vector<kr::Ref<kr::Object>> mg_inGameCarArray;  // the scene's vehicles, by "SelectedVehicle"
  kr::Ref<kr::Object> Savepoint;                        // last save point passed; unset at first

  // Shows and returns the stored choice. A stored index outside the list (a vehicle bought in a
  // newer build, a damaged store) shows vehicle 0 instead and says so; null only for an empty list.
  kr::Object* GetCharSelected();
  // Moves the shown vehicle to the save point's position and rotation, when one was passed.
  void ResetCar();
  kr::Object* Selected() const { return selected_.Get(); }

 private:
  kr::Ref<kr::Object> selected_;
};

}  // namespace kickramp
