// Text layout: UTF-8 text broken into lines (at newlines, and at spaces to fit a width), measured
// and aligned in a box. Pure functions over a Font; the Text component draws what they return,
// and measures with them (preferred width and height) without drawing.
//
// Units are those of `size` (reference units when laying out for the interface). Lines are
// stacked downwards from the top of the block; a line is (ascent + descent + line gap) *
// lineSpacing tall.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_layout.h"

namespace kr {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct LaidGlyph {
  char32_t c;
  float x;  // pen position from the start of its line
};

struct TextLine {
  std::size_t first = 0, count = 0;  // glyphs of the line
  float width = 0;                   // without trailing spaces
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  std::vector<TextLine> lines;
  float width = 0;       // the widest line
  float height = 0;      // every line
  float lineHeight = 0;
  float ascent = 0;      // of the first line, from the block's top to its baseline
};

// Invalid UTF-8 bytes become U+FFFD, so bad text still shows where it is broken.
std::u32string DecodeUtf8(std::string_view utf8);

// Breaks at '\n'; with wrapWidth > 0 also before a word that would pass the width, and inside a
// word that is wider than the width on its own.
TextLayout LayoutText(const Font& font, std::string_view utf8, float size, float wrapWidth, float lineSpacing = 1);

// The start of line `line`'s baseline in `box` (box space, y up) for the alignment.
Vec2 LineOrigin(const TextLayout& layout, std::size_t line, const UiRect& box, TextAnchor alignment);

}  // namespace kr
