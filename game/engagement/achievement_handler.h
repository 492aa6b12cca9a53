// AchievementHandler: only records its instance; there are no achievements on this platform.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kickramp {

class AchievementHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(AchievementHandler, Instance, {.fill = kr::kAtCreate});
};

}  // namespace kickramp
