// CylinderCollider: a cylinder along one local axis (`direction`: 0 x, 1 y, 2 z), `height` end to end.
#pragma once

#include "engine/physics/collider.h"

namespace kr {

class CylinderCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }
  void SetHeight(float h);
  int Direction() const { return direction_; }
  void SetDirection(int axis);
  Shape GetShape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 1.0f;
  int direction_ = 1;
};

}  // namespace kr
