// OverlayList: what the interface layer hands the renderer each frame: textured, tinted quads in
// window pixels (origin top left, y down), drawn in list order after every camera.
// engine/ui fills it; engine/render draws it. Neither includes the other's internals.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/surface/texture.h"

namespace kr {

struct OverlayQuad {
  // Corners in window pixels: top-left, top-right, bottom-right, bottom-left (rotation allowed).
  Vec2 p[4];
  // Texture coordinates of the same corners (0..1, v down).
  Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Color color = Color::White();
  TexturePtr texture;  // null: a plain coloured quad
  // Scissor rectangle in window pixels (x, y, w, h); w < 0 means none.
  float clip[4] = {0, 0, -1, -1};
};

struct OverlayList {
  std::vector<OverlayQuad> quads;
  void Clear() { quads.clear(); }
};

}  // namespace kr
