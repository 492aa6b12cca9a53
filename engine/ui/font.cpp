#include "engine/ui/font.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <unordered_map>

#include "engine/core/content_files.h"

namespace kr {

struct Font::Impl {
  std::string file;
  std::vector<unsigned char> data;  // stb_truetype reads from it for the font's life
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, gap = 0;  // font units
  mutable std::unordered_map<std::uint64_t, GlyphBitmap> glyphs;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& file, std::string& error) {
  // One read of the whole file: a font is some 700 KB, which a stream iterator copies a character
  // at a time (a tenth of a window's first frame).
  std::string bytes, why;
  if (!ReadDiskFile(file, bytes, why)) {
    error = file + ": cannot open the font file";
    return nullptr;
  }
  return FromBytes(std::move(bytes), file, error);
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, const std::string& file, std::string& error) {
  std::shared_ptr<Font> f(new Font());
  f->impl_->file = file;
  f->impl_->data.assign(bytes.begin(), bytes.end());
  const unsigned char* d = f->impl_->data.data();
  int offset = f->impl_->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(d, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&f->impl_->info, d, offset)) {
    error = file + ": not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->gap);
  return f;
}

const std::string& Font::File() const { return impl_->file; }

static float EmScale(const stbtt_fontinfo& info, float size) { return stbtt_ScaleForMappingEmToPixels(&info, size); }

float Font::Ascent(float size) const { return impl_->ascent * EmScale(impl_->info, size); }
float Font::Descent(float size) const { return -impl_->descent * EmScale(impl_->info, size); }
float Font::LineGap(float size) const { return impl_->gap * EmScale(impl_->info, size); }

float Font::Advance(char32_t c, float size) const {
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, int(c), &adv, &lsb);
  return adv * EmScale(impl_->info, size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right)) * EmScale(impl_->info, size);
}

bool Font::HasGlyph(char32_t c) const { return stbtt_FindGlyphIndex(&impl_->info, int(c)) != 0; }

const GlyphBitmap& Font::Glyph(char32_t c, int size) const {
  std::uint64_t key = (std::uint64_t(c) << 16) | std::uint64_t(size & 0xffff);
  auto it = impl_->glyphs.find(key);
  if (it != impl_->glyphs.end()) return it->second;
  GlyphBitmap g;
  float s = EmScale(impl_->info, float(size));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, int(c), s, s, &x0, &y0, &x1, &y1);
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.xoff = x0;
  g.yoff = y0;
  if (g.width > 0 && g.height > 0) {
    g.coverage.assign(std::size_t(g.width) * std::size_t(g.height), 0);
    stbtt_MakeCodepointBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, s, s, int(c));
  }
  return impl_->glyphs.emplace(key, std::move(g)).first->second;
}

}  // namespace kr
