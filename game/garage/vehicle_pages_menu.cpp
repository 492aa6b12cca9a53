#include "game/garage/vehicle_pages_menu.h"

#include "engine/core/registry.h"

namespace kickramp {

// Registered so that a scene can name an implementation in a field of this type.
KR_REGISTER_COMPONENT(VehiclePagesMenu) {}

}  // namespace kickramp
