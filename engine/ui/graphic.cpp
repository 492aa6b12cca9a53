/*
 * Converts a quad from element space to overlay pixels, applying tint and clip, and registers the
 * fields that graphics share.
 */
#include "engine/ui/graphic.h"

#include "engine/core/registry.h"

namespace kr {

OverlayQuad GraphicDraw::Quad(const Vec2 local[4], const Vec2 uv[4], Color c, const TexturePtr& texture) const {
  OverlayQuad q;
  for (int i = 0; i < 4; ++i) {
    Vec3 w = world->TransformPoint({local[i].x, local[i].y, 0});
    // Flips y: on a 1080-pixel-high screen, 1000 up from the bottom becomes 80 down from the top.
    q.p[i] = {w.x, float(screenHeight) - w.y};
    q.uv[i] = uv[i];
  }
  q.color = {c.r * multiply.r, c.g * multiply.g, c.b * multiply.b, c.a * multiply.a};
  q.texture = texture;
  for (int i = 0; i < 4; ++i) q.clip[i] = clip[i];
  return q;
}

KR_REGISTER_COMPONENT(Graphic) {
  t.Abstract();
  KR_FIELD(color);
  KR_FIELD(raycastTarget);
}

}  // namespace kr
