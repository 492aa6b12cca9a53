/*
 * Draws a run-time texture as a single quad, skipping a null or empty one.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/registry.h"

namespace kr {

void RawImage::AppendQuads(const GraphicDraw& d, std::vector<OverlayQuad>& out) {
  if (!texture || texture->Empty()) return;
  const UiRect& r = d.rect;
  const Vec2 p[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
  const UiRect& u = uvRect;
  // v runs down, so the top corners take u.y and the bottom ones u.y + u.h.
  const Vec2 uv[4] = {{u.x, u.y}, {u.x + u.w, u.y}, {u.x + u.w, u.y + u.h}, {u.x, u.y + u.h}};
  out.push_back(d.Quad(p, uv, color, texture));
}

KR_REGISTER_COMPONENT(RawImage) { t.Base<Graphic>(); }

}  // namespace kr
