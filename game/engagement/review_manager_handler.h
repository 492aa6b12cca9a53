// ReviewManagerHandler: the store's in-app review flow. The desktop has none: the request is
// logged and handed to the host, which records it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kickramp {

class ReviewManagerHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(ReviewManagerHandler, Instance, {.fill = kr::kAtCreate});

  void OpenReivew();
};

}  // namespace kickramp
