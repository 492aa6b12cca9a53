// SphereCollider: a sphere of `radius` around `center`; scaled by the largest axis of its object.
#pragma once

#include "engine/physics/collider.h"

namespace kr {

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);
  Shape GetShape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace kr
