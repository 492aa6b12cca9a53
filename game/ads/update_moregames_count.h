// UpdateMoregamesCount: the badge on the more-games button. When it becomes active it takes the
// text of its own object unless _CountText is set; it writes nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class UpdateMoregamesCount : public kr::Component {
 public:
  kr::Ref<kr::Text> _CountText;
  void OnActivate() override;
};

}  // namespace kickramp
