#include "game/engagement/subscribe_button.h"

#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(subscribeButton) { t.Op("SubscribeClick", &subscribeButton::SubscribeClick); }

}  // namespace kickramp
