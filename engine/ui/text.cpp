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

void Text::Rasterise(const Font& font, const Key& k) {
  ++rasters_;
  key_ = k;
  TextLayout l = LayoutText(font, k.text, float(k.fontSize), k.wrapWidth, k.lineSpacing);
  const float s = k.scale;
  float minX = 1e30f, maxX = -1e30f;
  std::vector<Vec2> origins(l.lines.size());
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    origins[i] = LineOrigin(l, i, k.rect, k.alignment);
    minX = std::min(minX, origins[i].x);
    maxX = std::max(maxX, origins[i].x + l.lines[i].width);
  }
  float top = origins.front().y + l.ascent;
  float bottom = origins.back().y - font.Descent(float(k.fontSize));
  int w = std::clamp(int(std::ceil((maxX - minX) * s)) + 2 * kPad, 1, 4096);
  int h = std::clamp(int(std::ceil((top - bottom) * s)) + 2 * kPad, 1, 4096);
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, 255);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 0;
  const int pixelSize = std::max(1, int(std::lround(k.fontSize * s)));
  for (std::size_t li = 0; li < l.lines.size(); ++li) {
    const TextLine& line = l.lines[li];
    int baseY = int(std::lround((top - origins[li].y) * s)) + kPad;
    for (std::size_t gi = line.first; gi < line.first + line.count; ++gi) {
      const LaidGlyph& g = l.glyphs[gi];
      if (g.c == U' ') continue;
      const GlyphBitmap& b = font.Glyph(g.c, pixelSize);
      int x0 = int(std::lround((origins[li].x + g.x - minX) * s)) + kPad + b.xoff, y0 = baseY + b.yoff;
      for (int y = 0; y < b.height; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= h) continue;
        for (int x = 0; x < b.width; ++x) {
          int tx = x0 + x;
          if (tx < 0 || tx >= w) continue;
          std::uint8_t& a = px[(std::size_t(ty) * std::size_t(w) + std::size_t(tx)) * 4 + 3];
          a = std::max(a, b.coverage[std::size_t(y) * std::size_t(b.width) + std::size_t(x)]);
        }
      }
    }
  }
  if (!texture_) texture_ = std::make_shared<Texture>();
  texture_->SetPixels(w, h, std::move(px));
  texture_->name = "text \"" + k.text.substr(0, 24) + "\"";
  box_ = {minX - kPad / s, top + kPad / s - h / s, w / s, h / s};
}

void Text::AppendQuads(const GraphicDraw& d, std::vector<OverlayQuad>& out) {
  if (text.empty() || fontSize <= 0) return;
  const Font* font = d.ui ? d.ui->FontFor(fontStyle) : nullptr;
  if (!font) return;
  Key k{text, fontSize, fontStyle, lineSpacing, wrap ? d.rect.w : 0, d.canvasScale, alignment, d.rect};
  if (!texture_ || !(k == key_)) Rasterise(*font, k);
  const UiRect& b = box_;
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
