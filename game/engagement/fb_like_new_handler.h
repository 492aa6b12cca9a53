// FBLikeNewHandler: the like button; records the first like once ("FBlikeEvent") and shares.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class FBLikeNewHandler : public kr::Component {
 public:
  void LikeBtnClick();
};

}  // namespace kickramp
