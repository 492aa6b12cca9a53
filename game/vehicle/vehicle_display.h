// A vehicle of the vehicle list as a display model for the showrooms: the model of its body kind
// (templates/vehicles/models/<kind>.json) in the entry's paint, on its four wheels, with no physics.
#pragma once

#include "engine/core/engine_fwd.h"

namespace kickramp {

struct VehicleEntry;

// Made under `parent`, named after the entry, active. Wheels are placed for the body kind.
kr::Object* BuildVehicleDisplay(kr::Engine& engine, const VehicleEntry& entry, kr::Object& parent);

}  // namespace kickramp
