// CapsuleCollider: a capsule along one local axis (`direction`: 0 x, 1 y, 2 z); `height` is end to
// end including both caps and is never less than the diameter.
#pragma once

#include "engine/physics/collider.h"

namespace kr {

class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }
  void SetHeight(float h);
  int Direction() const { return direction_; }
  void SetDirection(int axis);  // 0, 1 or 2; anything else is refused with a logged error
  Shape GetShape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace kr
