/*
 * Turns UTF-8 into positioned glyphs and line records, then finds where each line starts in a box.
 * LayoutText decodes the whole string and feeds it to a Builder, which keeps the pen, the previous
 * character for kerning and the line being filled. A line enters the result only through EndLine,
 * so the call after the loop is what delivers the last one. LineOrigin needs nothing but the
 * finished layout.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

namespace kr {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    std::size_t n;
    char32_t c;
    if ((b >> 5) == 6) n = 1, c = b & 0x1f;
    else if ((b >> 4) == 14) n = 2, c = b & 0x0f;
    else if ((b >> 3) == 30) n = 3, c = b & 0x07;
    else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The sequence's last byte is at i + n. A failed sequence consumes only its first byte, so
    // decoding resumes at the very next one. C3 A9 gives c = 3, then (3 << 6) | 0x29 = 233,
    // U+00E9.
    bool ok = i + n < s.size();
    for (std::size_t k = 1; ok && k <= n; ++k) {
      unsigned char cb = static_cast<unsigned char>(s[i + k]);
      if ((cb >> 6) != 2) ok = false;
      else c = (c << 6) | (cb & 0x3f);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(c);
    i += n + 1;
  }
  return out;
}

namespace {

struct Builder {
  const Font& font;
  float size;
  TextLayout out;
  TextLine line;
  float pen = 0;
  char32_t prev = 0;

  void Place(char32_t c) {
    if (prev) pen += font.Kerning(prev, c, size);
    out.glyphs.push_back({c, pen});
    ++line.count;
    pen += font.Advance(c, size);
    // The pen moves over spaces but the width does not, so centring and right alignment ignore
    // trailing ones.
    if (c != U' ') line.width = pen;
    prev = c;
  }
  void EndLine() {
    out.lines.push_back(line);
    out.width = std::max(out.width, line.width);
    line = TextLine{out.glyphs.size(), 0, 0};
    pen = 0;
    prev = 0;
  }
  float Measure(const std::u32string& w, char32_t before) const {
    float x = 0;
    char32_t p = before;
    for (char32_t c : w) {
      if (p) x += font.Kerning(p, c, size);
      x += font.Advance(c, size);
      p = c;
    }
    return x;
  }
};

}  // namespace

TextLayout LayoutText(const Font& font, std::string_view utf8, float size, float wrapWidth, float lineSpacing) {
  Builder b{font, size, {}, {}, 0, 0};
  std::u32string text = DecodeUtf8(utf8);
  const bool wrap = wrapWidth > 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = text[i];
    if (c == U'\n') {
      b.EndLine();
      ++i;
      continue;
    }
    if (c == U'\r') {
      ++i;
      continue;
    }
    if (c == U' ' || c == U'\t') {
      b.Place(U' ');
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != U' ' && text[end] != U'\t' && text[end] != U'\n' && text[end] != U'\r') ++end;
    std::u32string word = text.substr(i, end - i);
    i = end;
    // At the start of a line the word is placed whatever its width, so wrapping adds no empty line
    // before it.
    if (wrap && b.line.count > 0 && b.pen + b.Measure(word, b.prev) > wrapWidth) {
      // Spaces before a break belong to no line.
      while (b.line.count > 0 && b.out.glyphs.back().c == U' ') {
        b.out.glyphs.pop_back();
        --b.line.count;
      }
      b.EndLine();
    }
    for (char32_t wc : word) {
      // The count check keeps at least one glyph on a line, even in a box narrower than that
      // glyph.
      if (wrap && b.line.count > 0 && b.pen + b.font.Kerning(b.prev, wc, size) + b.font.Advance(wc, size) > wrapWidth &&
          b.Measure(word, 0) > wrapWidth)
        b.EndLine();  // a word wider than the box breaks where it must
      b.Place(wc);
    }
  }
  // Empty text still gives one line, and "a\n" gives two.
  b.EndLine();
  TextLayout& out = b.out;
  out.lineHeight = (font.Ascent(size) + font.Descent(size) + font.LineGap(size)) * lineSpacing;
  out.ascent = font.Ascent(size);
  out.height = out.lineHeight * float(out.lines.size());
  return out;
}

Vec2 LineOrigin(const TextLayout& l, std::size_t line, const UiRect& box, TextAnchor a) {
  int col = int(a) % 3, row = int(a) / 3;
  float w = line < l.lines.size() ? l.lines[line].width : 0;
  float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - w) * 0.5f : box.x + box.w - w;
  float top = box.y + box.h;  // upper rows start at the box's top edge
  // With box y 0, h 100 and a block 40 high, top is 70 and the block spans 70 down to 30.
  if (row == 1) top = box.y + (box.h + l.height) * 0.5f;
  else if (row == 2) top = box.y + l.height;
  return {x, top - l.ascent - l.lineHeight * float(line)};
}

}  // namespace kr
