/*
 * Wraps one stb_truetype face whose data stays in memory as long as the Font does. Load and
 * FromBytes differ in where the bytes come from; both then need Impl::Init to succeed before they
 * hand out a Font. The measuring methods scale font units to pixels on each call, while Glyph
 * rasterises once per character and size and keeps the bitmap.
 */
#include "engine/ui/font.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_map>
#include <utility>

namespace kr {

struct Font::Impl {
  std::string file;
  // The font file, which stb_truetype reads from for the font's life: mapped from disk (only the
  // tables and outlines it reads become resident, a fraction of the file, and nothing is read or
  // copied at start-up), or bytes held here when they came from the content files.
  std::string bytes;
  // Points into the mapping or into bytes. stbtt_fontinfo keeps this pointer too, so neither may
  // be changed or released while info is in use.
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  void* mapped = nullptr;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, gap = 0;  // font units
  mutable std::unordered_map<std::uint64_t, GlyphBitmap> glyphs;

  ~Impl() {
    if (mapped) ::munmap(mapped, size);
  }
  bool Init(std::string& error) {
    int offset = size >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) {
      error = file + ": not a TrueType font";
      return false;
    }
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    return true;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& file, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    error = file + ": cannot open the font file";
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  Impl& d = *f->impl_;
  d.file = file;
  // mmap refuses a zero length, so an empty file skips it and is reported by Init as not a
  // TrueType font.
  if (st.st_size > 0) {
    // The mapping stays valid after the descriptor is closed; ~Impl unmaps it, also when Init
    // fails and f is dropped.
    void* m = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (m != MAP_FAILED) {
      d.mapped = m;
      d.size = std::size_t(st.st_size);
      d.data = static_cast<const unsigned char*>(m);
    }
  }
  ::close(fd);
  if (st.st_size > 0 && !d.mapped) {
    error = file + ": cannot map the font file";
    return nullptr;
  }
  if (!d.Init(error)) return nullptr;
  return f;
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, const std::string& file, std::string& error) {
  std::shared_ptr<Font> f(new Font());
  Impl& d = *f->impl_;
  d.file = file;
  d.bytes = std::move(bytes);
  // Taken after the move, because a short string stores its characters inside the object and the
  // source's pointer would not do.
  d.data = reinterpret_cast<const unsigned char*>(d.bytes.data());
  d.size = d.bytes.size();
  if (!d.Init(error)) return nullptr;
  return f;
}

const std::string& Font::File() const { return impl_->file; }

// With 2048 units per em and size 32 the scale is 1/64, so an advance of 1024 units is 16 pixels.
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
  // The character sits above the low 16 bits, which hold the size: 'A' (65) at 32 gives 65 * 65536
  // + 32.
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
  // References to unordered_map elements survive rehashing and no entry is erased here, so the
  // returned glyph stays valid as long as the Font.
  return impl_->glyphs.emplace(key, std::move(g)).first->second;
}

}  // namespace kr
