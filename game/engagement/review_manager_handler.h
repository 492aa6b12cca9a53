// ReviewManagerHandler: the store's in-app review flow. The desktop has none: the request is
// logged and handed to the host, which records it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kickramp {

class ReviewManagerHandler : public kr::Component {
 public:
  static inline kr::Ref<ReviewManagerHandler> Instance;

  void OnCreate() override { Instance = this; }
  void OpenReivew();
};

}  // namespace kickramp
