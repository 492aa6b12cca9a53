// Text: a label in the DejaVu fonts: size (reference units per em), colour, alignment in the
// element's rectangle, wrapping at the rectangle's width, line spacing, bold.
//
// The text is rasterised into its own texture at the canvas's pixel scale, once per change of
// what it shows (text, size, style, wrapping width, alignment, scale); colour changes and moves
// only tint and place the same texture. Text that runs past the rectangle still draws (it
// overflows), as the measurements say.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/surface/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace kr {

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;

  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

  void SetText(const std::string& s) { text = s; }
  // Reference units, measured with the run's font (0 without one): the widest line unwrapped,
  // and the height of the text wrapped to the element's width when wrap is on.
  float PreferredWidth();
  float PreferredHeight();
  // The layout in reference units for the element's current rectangle.
  TextLayout Layout();

  void AppendQuads(const GraphicDraw& d, std::vector<OverlayQuad>& out) override;

  // Rasterisations so far (a test of the once-per-change promise).
  int RasterCount() const { return rasters_; }

 private:
  struct Key {
    std::string text;
    int fontSize = 0;
    FontStyle style = FontStyle::Normal;
    float lineSpacing = 0, wrapWidth = 0, scale = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    UiRect rect;
    bool operator==(const Key&) const = default;
  };
  // Where a text's glyphs go in its texture: the layout, each line's origin (reference units), the
  // left and top edges of the ink and the texture's pixel size.
  struct Raster {
    TextLayout layout;
    std::vector<Vec2> origins;
    float minX = 1e30f, top = 0;
    int width = 1, height = 1;
  };
  static Raster Measure(const Font& font, const Key& key);
  // White RGBA with the glyphs' coverage in alpha, raster.width x raster.height.
  static void Paint(const Font& font, const Key& key, const Raster& raster, std::vector<std::uint8_t>& rgba);
  const Font* GetFont() const;
  // The texture keeps the font and key as its source, so the pixels can go after upload.
  void Rasterise(std::shared_ptr<const Font> font, const Key& key);

  Key key_;
  TexturePtr texture_;
  UiRect box_;  // the part of element space the texture covers
  int rasters_ = 0;
};

}  // namespace kr
