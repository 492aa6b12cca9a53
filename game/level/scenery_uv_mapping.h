// UVMapping: scrolls the main texture of its object's MeshRenderer along v at `speedOfMapping`
// texture units per second of game time (flowing water, moving belts). The u offset stays what
// the material had at the start; v starts from 0 and grows without wrapping.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kr {
class MeshRenderer;
}

namespace kickramp {

class UVMapping : public kr::Component {
 public:
  float speedOfMapping = 0;  // texture units per second

  void OnStart() override;
  void OnFrame() override;

 private:
  float offstVal = 0;  // texture units scrolled along v so far
  kr::Vec2 _newOffset;
  kr::Ref<kr::MeshRenderer> _mat;  // the renderer whose material scrolls
};

}  // namespace kickramp
