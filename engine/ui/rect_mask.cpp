/*
 * Registers RectMask without fields; the component only reports its role.
 */
#include "engine/ui/rect_mask.h"

#include "engine/core/registry.h"

namespace kr {

KR_REGISTER_COMPONENT(RectMask) {}

}  // namespace kr
