/*
 * Registers the button component with its one operation, whose body is empty.
 */
#include "game/engagement/subscribe_button.h"

#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(subscribeButton) { KR_OP(SubscribeClick); }

}  // namespace kickramp
