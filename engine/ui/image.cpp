/*
 * Picks a texture, cuts the rectangle into pieces and emits one overlay quad per piece. A sprite
 * takes precedence over the shape, and a plain rectangle keeps a null texture, leaving just the
 * colour.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/registry.h"
#include "engine/ui/sprite_cache.h"
#include "engine/ui/ui_service.h"

namespace kr {

void Image::AppendQuads(const GraphicDraw& d, std::vector<OverlayQuad>& out) {
  if (d.rect.w <= 0 || d.rect.h <= 0) return;
  TexturePtr tex;
  if (!sprite.Empty()) {
    tex = d.ui->Sprites().Load(sprite.path);
    if (!tex) return;  // reported once by the cache
  } else if (shape != ImageShape::Rectangle) {
    // Shapes are requested at their size in pixels, so 100x50 units at canvas scale 1.5 ask for
    // 150x75, and a new scale asks for another size.
    int w = int(std::lround(d.rect.w * d.canvasScale)), h = int(std::lround(d.rect.h * d.canvasScale));
    int r = shape == ImageShape::Circle ? 0 : int(std::lround(cornerRadius * d.canvasScale));
    tex = d.ui->Sprites().Shape(shape == ImageShape::Circle ? SpriteShape::Ellipse : SpriteShape::RoundedRectangle, w, h, r);
  }
  std::vector<FillPiece> pieces;
  // A fill amount of 0 yields no pieces, so nothing is drawn.
  if (type == ImageType::Filled) pieces = FillGeometry(d.rect, fillMethod, fillOrigin, fillClockwise, fillAmount);
  else pieces.push_back(FullPiece(d.rect));
  for (const FillPiece& f : pieces) out.push_back(d.Quad(f.p, f.uv, color, tex));
}

KR_REGISTER_ENUM(ImageType, {{"Simple", 0}, {"Filled", 1}});
KR_REGISTER_ENUM(ImageShape, {{"Rectangle", 0}, {"RoundedRectangle", 1}, {"Circle", 2}});
KR_REGISTER_ENUM(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});

KR_REGISTER_COMPONENT(Image) {
  t.Base<Graphic>();
  KR_FIELD(sprite);
  KR_FIELD(shape);
  KR_FIELD(cornerRadius);
  t.Field("imageType", &Image::type);
  KR_FIELD(fillMethod);
  KR_FIELD(fillOrigin);
  KR_FIELD(fillClockwise);
  KR_FIELD(fillAmount);
}

}  // namespace kr
