/*
 * Passes a review request on to the host service; when the engine has no such service, the call
 * leaves just its log line.
 */
#include "game/engagement/review_manager_handler.h"

#include "engine/script/script_statics.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"

namespace kickramp {

KR_REGISTER_COMPONENT(ReviewManagerHandler) { KR_OP(OpenReivew); }

void ReviewManagerHandler::OpenReivew() {
  Log().Info("Review Manager Handler OpenReview");
  if (auto* host = GetEngine().GetService<kr::Host>()) host->RequestStoreReview();
}

}  // namespace kickramp
