/*
 * Draws a string as one textured quad whose texture holds white pixels with the glyphs' coverage
 * in alpha. AppendQuads gathers what shapes the pixels into a key and rasterises only when it
 * differs from the last one; colour is left out, as it only tints the quad. Measure fixes the line
 * origins and texture size, then Paint fills the pixels. Both work from the font and key alone, so
 * the texture can have itself painted again later.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace kr {

namespace {
constexpr int kPad = 2;  // pixels around the text for glyphs that reach past their advance
}

const Font* Text::GetFont() const {
  auto* ui = GetEngine().GetService<UiService>();
  return ui ? ui->FontFor(fontStyle) : nullptr;
}

TextLayout Text::Layout() {
  const Font* f = GetFont();
  if (!f) return {};
  // Width 0 lays the text out without wrapping, as PreferredWidth does on purpose.
  float width = 0;
  if (wrap)
    if (auto* rt = GetObject().GetComponent<RectTransform>()) width = rt->Rect().w;
  return LayoutText(*f, text, float(fontSize), width, lineSpacing);
}

float Text::PreferredWidth() {
  const Font* f = GetFont();
  return f ? LayoutText(*f, text, float(fontSize), 0, lineSpacing).width : 0;
}

float Text::PreferredHeight() { return Layout().height; }

Text::Raster Text::Measure(const Font& font, const Key& k) {
  Raster r;
  r.layout = LayoutText(font, k.text, float(k.fontSize), k.wrapWidth, k.lineSpacing);
  const TextLayout& l = r.layout;
  const float s = k.scale;
  float maxX = -1e30f;
  r.origins.resize(l.lines.size());
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    r.origins[i] = LineOrigin(l, i, k.rect, k.alignment);
    r.minX = std::min(r.minX, r.origins[i].x);
    maxX = std::max(maxX, r.origins[i].x + l.lines[i].width);
  }
  // front and back need at least one line; AppendQuads turns empty text away before it gets here.
  r.top = r.origins.front().y + l.ascent;
  const float bottom = r.origins.back().y - font.Descent(float(k.fontSize));
  // Units to pixels, rounded up, with padding on both sides: 100.3 units at scale 1.5 gives 151 +
  // 4 = 155. The limit of 4096 can cut very long text, which Paint's bounds checks allow for.
  r.width = std::clamp(int(std::ceil((maxX - r.minX) * s)) + 2 * kPad, 1, 4096);
  r.height = std::clamp(int(std::ceil((r.top - bottom) * s)) + 2 * kPad, 1, 4096);
  return r;
}

void Text::Paint(const Font& font, const Key& k, const Raster& r, std::vector<std::uint8_t>& px) {
  const int w = r.width, h = r.height;
  const float s = k.scale;
  px.assign(std::size_t(w) * std::size_t(h) * 4, 255);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 0;
  // Glyphs are drawn at their final pixel size instead of being stretched by the canvas scale.
  const int pixelSize = std::max(1, int(std::lround(k.fontSize * s)));
  for (std::size_t li = 0; li < r.layout.lines.size(); ++li) {
    const TextLine& line = r.layout.lines[li];
    // Layout y points up while pixel rows run down, so the row is the distance below the top.
    int baseY = int(std::lround((r.top - r.origins[li].y) * s)) + kPad;
    for (std::size_t gi = line.first; gi < line.first + line.count; ++gi) {
      const LaidGlyph& g = r.layout.glyphs[gi];
      if (g.c == U' ') continue;
      const GlyphBitmap& b = font.Glyph(g.c, pixelSize);
      int x0 = int(std::lround((r.origins[li].x + g.x - r.minX) * s)) + kPad + b.xoff, y0 = baseY + b.yoff;
      for (int y = 0; y < b.height; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= h) continue;
        for (int x = 0; x < b.width; ++x) {
          int tx = x0 + x;
          if (tx < 0 || tx >= w) continue;
          std::uint8_t& a = px[(std::size_t(ty) * std::size_t(w) + std::size_t(tx)) * 4 + 3];
          // The larger value wins, so a glyph's empty margin does not erase a neighbour it
          // overlaps.
          a = std::max(a, b.coverage[std::size_t(y) * std::size_t(b.width) + std::size_t(x)]);
        }
      }
    }
  }
}

void Text::Rasterise(std::shared_ptr<const Font> font, const Key& k) {
  ++rasters_;
  key_ = k;
  const Raster r = Measure(*font, k);
  std::vector<std::uint8_t> px;
  Paint(*font, k, r, px);
  if (!texture_) texture_ = std::make_shared<Texture>();
  texture_->SetPixels(r.width, r.height, std::move(px));
  texture_->name = "text \"" + k.text.substr(0, 24) + "\"";
  // The renderer frees the pixels once uploaded (the driver keeps its copy) and they are painted
  // again if wanted: a hidden page's labels then cost only the driver's copy, which goes too when
  // it is large and idle.
  texture_->KeepSource([font = std::move(font), k](int w, int h, std::vector<std::uint8_t>& out) {
    // Runs later, perhaps after this text has changed, so it uses its own key copy and its share
    // of the font. A different size is refused because the pixels would not fit the w by h
    // texture.
    const Raster again = Measure(*font, k);
    if (again.width != w || again.height != h) return false;
    Paint(*font, k, again, out);
    return true;
  });
  const float s = k.scale;
  // Back to canvas units from the rounded pixel size, padding included, so one texel covers one
  // screen pixel. The y is the bottom edge: the padded top less the full height.
  box_ = {r.minX - kPad / s, r.top + kPad / s - r.height / s, r.width / s, r.height / s};
}

void Text::AppendQuads(const GraphicDraw& d, std::vector<OverlayQuad>& out) {
  if (text.empty() || fontSize <= 0) return;
  if (!d.ui || !d.ui->FontFor(fontStyle)) return;
  Key k{text, fontSize, fontStyle, lineSpacing, wrap ? d.rect.w : 0, d.canvasScale, alignment, d.rect};
  if (!texture_ || !(k == key_)) Rasterise(d.ui->SharedFont(fontStyle), k);
  const UiRect& b = box_;
  // Starts at the top left, as the first pixel row is the top of the text and pairs with v = 0.
  const Vec2 p[4] = {{b.x, b.y + b.h}, {b.x + b.w, b.y + b.h}, {b.x + b.w, b.y}, {b.x, b.y}};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  out.push_back(d.Quad(p, uv, color, texture_));
}

KR_REGISTER_ENUM(TextAnchor, {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                              {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
KR_REGISTER_ENUM(FontStyle, {{"Normal", 0}, {"Bold", 1}});

KR_REGISTER_COMPONENT(Text) {
  t.Base<Graphic>();
  KR_FIELD(text);
  KR_FIELD(fontSize);
  KR_FIELD(alignment);
  KR_FIELD(wrap);
  KR_FIELD(fontStyle);
  KR_FIELD(lineSpacing);
  KR_OP(SetText);
}

}  // namespace kr
