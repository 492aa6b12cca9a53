// GUIDEdrive: drives the GOdrive of its object from the input axes, every frame: "Vertical" is the
// thrust (forward positive, reverse and brake negative), "Horizontal" the steering (right positive).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kickramp {

class GOdrive;

class GUIDEdrive : public kr::Component {
 public:
  void OnStart() override;
  void OnFrame() override;

 private:
  kr::Ref<GOdrive> drive_;
};

}  // namespace kickramp
