// BoxCollider: an axis-aligned box in its object's frame, `size` full extents around `center`.
#pragma once

#include "engine/physics/collider.h"

namespace kr {

class BoxCollider : public Collider {
 public:
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 s);  // metres (local units); negative extents are taken as positive
  Shape GetShape() const override;

 private:
  Vec3 size_ = Vec3::One();
};

}  // namespace kr
