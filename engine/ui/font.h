// Font: a TrueType face (the DejaVu fonts by default) measured and rasterised through
// stb_truetype. Sizes are pixels per em. Glyph coverage bitmaps are cached per size, so a text
// that changes reuses them. Shared by every Text of a run through the UiService's font library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kr {

struct GlyphBitmap {
  int width = 0, height = 0;
  int xoff = 0, yoff = 0;             // from the pen on the baseline to the top left, y down
  std::vector<std::uint8_t> coverage;  // width * height, 0..255, top row first
};

class Font {
 public:
  // Null with `error` naming the file and the reason.
  static std::shared_ptr<Font> Load(const std::string& file, std::string& error);
  // The same from a font file's bytes; `name` names it in messages and File().
  static std::shared_ptr<Font> FromBytes(std::string bytes, const std::string& name, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& File() const;
  float Ascent(float size) const;   // above the baseline
  float Descent(float size) const;  // below the baseline, positive
  float LineGap(float size) const;
  float Advance(char32_t c, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  bool HasGlyph(char32_t c) const;
  // The glyph at an integer pixel size (a missing glyph gives the font's box).
  const GlyphBitmap& Glyph(char32_t c, int size) const;

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace kr
