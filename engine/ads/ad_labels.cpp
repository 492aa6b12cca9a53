/*
 * Turns one line of text into a white texture whose alpha holds the glyph coverage, and caches it
 * by text and pixel size. A request rasterises only when the cache holds no texture for that pair,
 * and stamps the entry with the current frame count. Ending a frame advances that count and drops
 * entries whose stamp has grown too old.
 */
#include "engine/ads/ad_labels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace kr {

namespace {
constexpr int kPad = 2;  // pixels around the text for glyphs that reach past their advance
constexpr std::uint64_t kKeepFrames = 300;

TexturePtr Rasterise(const Font& font, const std::string& text, int size) {
  const TextLayout l = LayoutText(font, text, float(size), 0);
  if (l.lines.empty()) return nullptr;
  const float ascent = font.Ascent(float(size)), descent = font.Descent(float(size));
  const int w = std::clamp(int(std::ceil(l.width)) + 2 * kPad, 1, 4096);
  const int h = std::clamp(int(std::ceil(ascent + descent)) + 2 * kPad, 1, 4096);
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, 255);
  // Only alpha is cleared; colour stays white, so tinting also works at partly covered edges.
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 0;
  const int baseY = int(std::lround(ascent)) + kPad;
  const TextLine& line = l.lines.front();
  for (std::size_t gi = line.first; gi < line.first + line.count; ++gi) {
    const LaidGlyph& g = l.glyphs[gi];
    if (g.c == U' ') continue;
    const GlyphBitmap& b = font.Glyph(g.c, size);
    const int x0 = int(std::lround(g.x)) + kPad + b.xoff, y0 = baseY + b.yoff;
    for (int y = 0; y < b.height; ++y) {
      const int ty = y0 + y;
      if (ty < 0 || ty >= h) continue;
      for (int x = 0; x < b.width; ++x) {
        const int tx = x0 + x;
        if (tx < 0 || tx >= w) continue;
        std::uint8_t& a = px[(std::size_t(ty) * std::size_t(w) + std::size_t(tx)) * 4 + 3];
        // Neighbouring glyph boxes can overlap, so the larger coverage wins; plain assignment
        // would let one glyph's empty pixels erase another's.
        a = std::max(a, b.coverage[std::size_t(y) * std::size_t(b.width) + std::size_t(x)]);
      }
    }
  }
  auto t = std::make_shared<Texture>();
  t->SetPixels(w, h, std::move(px));
  t->name = "ad label \"" + text.substr(0, 24) + "\"";
  return t;
}
}  // namespace

TexturePtr AdLabels::Get(const Font* font, const std::string& text, int pixelSize) {
  if (!font || text.empty() || pixelSize < 1) return nullptr;
  Entry& e = cache_[{text, pixelSize}];
  if (!e.texture) e.texture = Rasterise(*font, text, pixelSize);
  e.lastUsed = frame_;
  return e.texture;
}

void AdLabels::EndFrame() {
  ++frame_;
  // A label last used at frame 10 survives frame 310 and goes at 311.
  std::erase_if(cache_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace kr
