// AchievementHandler: only records its instance; there are no achievements on this platform.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kickramp {

class AchievementHandler : public kr::Component {
 public:
  static inline kr::Ref<AchievementHandler> Instance;
  void OnCreate() override { Instance = this; }
};

}  // namespace kickramp
