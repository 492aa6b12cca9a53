// RawImage: a texture made at run time (a downloaded picture, a video frame) drawn over the
// element's rectangle, optionally a part of it (uvRect, in texture coordinates, v down).
#pragma once

#include "engine/surface/texture.h"
#include "engine/ui/graphic.h"

namespace kr {

class RawImage : public Graphic {
 public:
  TexturePtr texture;  // shared with whoever fills it; null draws nothing
  UiRect uvRect{0, 0, 1, 1};

  void SetTexture(TexturePtr t) { texture = std::move(t); }

  void AppendQuads(const GraphicDraw& d, std::vector<OverlayQuad>& out) override;
};

}  // namespace kr
