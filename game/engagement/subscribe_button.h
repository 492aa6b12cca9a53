// subscribeButton: a button target kept for the scenes; pressing it does nothing.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class subscribeButton : public kr::Component {
 public:
  void SubscribeClick() {}
};

}  // namespace kickramp
