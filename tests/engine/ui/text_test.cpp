/*
 * Checks text from bytes to pixels: UTF-8 decoding, line measuring, wrapping and alignment, then
 * the Text component that uses them. The layout tests call LayoutText directly with a font loaded
 * from a system path and need no engine. The component tests run in a UiWorld and use RasterCount
 * and the overlay quads to tell when glyphs are really painted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "ui_world.h"

namespace kr {
namespace {

const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLayoutTest : public ::testing::Test {
 protected:
  // A failed assertion here makes gtest skip the test body, so no test dereferences a null font.
  void SetUp() override {
    std::string err;
    font = Font::Load(kFontFile, err);
    ASSERT_TRUE(font) << err;
  }
  float Width(const char* s) const { return LayoutText(*font, s, 40, 0).width; }
  // Rebuilds the text of each laid-out line from its slice of the shared glyph array, first to
  // first + count. The cast to char keeps only ASCII intact, so pass plain ASCII strings. A wrap
  // of 0 means no width limit.
  std::vector<std::string> Lines(const std::string& s, float wrap) const {
    TextLayout l = LayoutText(*font, s, 40, wrap);
    std::vector<std::string> out;
    for (auto& line : l.lines) {
      std::string t;
      for (std::size_t i = line.first; i < line.first + line.count; ++i) t += char(l.glyphs[i].c);
      out.push_back(t);
    }
    return out;
  }
  FontPtr font;
};

TEST(Utf8, DecodesAndMarksBrokenBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"abc", U"abc"},
      {"caf\xc3\xa9", U"caf\u00e9"},
      {"\xe2\x82\xac 5", U"\u20ac 5"},
      {"\xf0\x9f\x9a\x97", U"\U0001F697"},
      {"a\xffz", U"a\uFFFDz"},
      {"\xc3", U"\uFFFD"},         // cut short at the end
      {"\xe2\x28\xa1", U"\uFFFD(\uFFFD"},  // bad continuation
  };
  // A broken sequence costs one U+FFFD and decoding resumes at the next byte. In e2 28 a1 the lead
  // byte finds no continuation and is replaced, 28 is kept as "(", and the stray a1 is replaced in
  // turn.
  for (auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST_F(TextLayoutTest, MeasuresWithTheFontsAdvances) {
  EXPECT_GT(Width("WWW"), 2 * Width("iii"));
  EXPECT_NEAR(Width("ab"), font->Advance(U'a', 40) + font->Kerning(U'a', U'b', 40) + font->Advance(U'b', 40), 1e-3);
  // "abab" holds the pairs ab, ba and ab. Two widths of "ab" already include both ab kernings, so
  // only the ba pair is left to add.
  EXPECT_NEAR(Width("abab"), 2 * Width("ab") + font->Kerning(U'b', U'a', 40), 1e-3);
  EXPECT_FLOAT_EQ(Width("word   "), Width("word"));  // trailing spaces take no width
  EXPECT_NEAR(Width("x") * 2, LayoutText(*font, "x", 80, 0).width, 1e-3);  // linear in the size

  TextLayout one = LayoutText(*font, "Hg", 40, 0), three = LayoutText(*font, "Hg\nHg\nHg", 40, 0);
  EXPECT_EQ(three.lines.size(), 3u);
  EXPECT_NEAR(three.height, 3 * one.height, 1e-3);
  EXPECT_NEAR(one.lineHeight, font->Ascent(40) + font->Descent(40) + font->LineGap(40), 1e-4);
  EXPECT_NEAR(LayoutText(*font, "Hg", 40, 0, 1.5f).height, 1.5f * one.height, 1e-3);
  // Empty text still yields one line, not zero.
  EXPECT_EQ(LayoutText(*font, "", 40, 0).lines.size(), 1u);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksWordsTooLongForTheBox) {
  // The extra unit is slack, so that rounding can't push "aaa bbb" onto two lines while a third
  // word still doesn't fit.
  float two = Width("aaa bbb") + 1;
  EXPECT_EQ(Lines("aaa bbb ccc", two), (std::vector<std::string>{"aaa bbb", "ccc"}));
  EXPECT_EQ(Lines("aaa bbb ccc", 0), (std::vector<std::string>{"aaa bbb ccc"}));
  EXPECT_EQ(Lines("aaa\nbbb ccc", two), (std::vector<std::string>{"aaa", "bbb ccc"}));
  EXPECT_EQ(Lines("aaa\n\nb", 0), (std::vector<std::string>{"aaa", "", "b"}));
  // With room for about four letters, the ten split into "abcd", "efgh" and "ij". The size check
  // must be fatal because broken[2] is indexed below.
  auto broken = Lines("abcdefghij", Width("abcd") + 1);
  ASSERT_EQ(broken.size(), 3u);
  EXPECT_EQ(broken[0], "abcd");
  EXPECT_EQ(broken[2], "ij");
  for (auto& l : LayoutText(*font, "one two three four five six", 40, two).lines) EXPECT_LE(l.width, two);
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
  // Y grows upwards in this box, so its top edge is 200 and its bottom 0. A block 90 high would
  // have its top at 200 when upper, at (200 + 90) / 2 = 145 when middle, and at 90 when lower.
  const UiRect box{0, 0, 400, 200};
  TextLayout l = LayoutText(*font, "Hi\nthere", 40, 0);
  struct Case {
    TextAnchor a;
    float x0;    // first line start
    float top;   // block top
  } cases[] = {
      {TextAnchor::UpperLeft, 0, 200},
      {TextAnchor::UpperRight, 400 - l.lines[0].width, 200},
      {TextAnchor::MiddleCenter, (400 - l.lines[0].width) / 2, (200 + l.height) / 2},
      {TextAnchor::LowerLeft, 0, l.height},
      {TextAnchor::LowerCenter, (400 - l.lines[0].width) / 2, l.height},
  };
  for (auto& c : cases) {
    Vec2 o = LineOrigin(l, 0, box, c.a);
    EXPECT_NEAR(o.x, c.x0, 1e-3) << int(c.a);
    // LineOrigin gives the baseline, which lies one ascent below the top of the block for the
    // first line.
    EXPECT_NEAR(o.y, c.top - l.ascent, 1e-3) << int(c.a);
  }
  EXPECT_NEAR(LineOrigin(l, 1, box, TextAnchor::UpperLeft).y, 200 - l.ascent - l.lineHeight, 1e-3);
  // Each line is aligned by its own width, not by the width of the widest line.
  EXPECT_NEAR(LineOrigin(l, 1, box, TextAnchor::UpperRight).x, 400 - l.lines[1].width, 1e-3);
}

TEST(TextComponent, MeasuresHeadlessAndRasterisesOncePerChange) {
  test::UiWorld w;
  Object* canvas = w.MakeCanvas();
  Object* label = w.Element("Label", canvas, {0, 0}, {300, 100}, false);
  auto* t = label->AddComponent<Text>();
  t->text = "Level complete, well done";
  t->fontSize = 40;
  // Preferred width ignores the box: it exceeds the element's 300 units even though wrapping is
  // on. Preferred height does depend on wrapping, as the next checks show.
  EXPECT_GT(t->PreferredWidth(), 300);
  EXPECT_GT(t->PreferredHeight(), t->Layout().lineHeight * 1.5f);  // wrapped to two lines or more
  t->wrap = false;
  EXPECT_NEAR(t->PreferredHeight(), t->Layout().lineHeight, 1e-3);
  w.Frame(3);
  EXPECT_EQ(t->RasterCount(), 0);  // nothing drawn: nothing rasterised

  w.ui->SetDrawing(true);
  w.Frame(3);
  // Three drawn frames share one rasterisation, because the text and scale stayed the same between
  // them.
  EXPECT_EQ(t->RasterCount(), 1);
  t->color = {1, 0, 0, 0.5f};
  label->SetLocalPosition({40, 0, 0});
  w.Frame(2);
  EXPECT_EQ(t->RasterCount(), 1);  // colour and position only tint and place
  t->text = "Level failed";
  w.Frame();
  EXPECT_EQ(t->RasterCount(), 2);
  w.screen->width = 1280;  // another pixel scale
  w.screen->height = 720;
  w.Frame();
  EXPECT_EQ(t->RasterCount(), 3);
}

// A label's texture can give its pixels up (the renderer does once it has uploaded them) and paints
// the same ones again; a scene switch rasterises the new interface before its first frame.
TEST(TextComponent, PaintsDroppedPixelsAgainAndRasterisesAtTheSwitch) {
  test::UiWorld w;
  w.ui->SetDrawing(true);
  Object* canvas = w.MakeCanvas();
  Object* label = w.Element("Label", canvas, {0, 0}, {300, 100}, false);
  auto* t = label->AddComponent<Text>();
  t->text = "Level 12\nBEST 1:04";
  t->fontSize = 40;
  // No frame has run yet, so the single rasterisation counted below can come only from this call.
  w.ui->AfterSceneSwitch();
  EXPECT_EQ(t->RasterCount(), 1);
  ASSERT_EQ(w.screen->overlay.quads.size(), 1u);
  TexturePtr tex = w.screen->overlay.quads[0].texture;
  ASSERT_TRUE(tex && tex->Redecodable());
  // This has to be a copy. A reference to the texture's own buffer would end up comparing the
  // repainted pixels with themselves.
  const std::vector<std::uint8_t> painted = tex->Pixels();
  tex->DropPixels();
  EXPECT_FALSE(tex->PixelsHeld());
  EXPECT_EQ(tex->Pixels(), painted);
  w.Frame();
  EXPECT_EQ(t->RasterCount(), 1) << "the first frame rasterised what the switch already had";
}

TEST(TextComponent, MissingFontIsReportedOnceAndDrawsNothing) {
  test::UiWorld w;
  // Set before the label exists and before any measuring or drawing, so the first font lookup
  // already goes to the missing folder.
  w.engine->GetSettings().SetString("ui.font_dir", "/nonexistent");
  Object* canvas = w.MakeCanvas();
  auto* t = w.Element("Label", canvas, {0, 0}, {300, 100}, false)->AddComponent<Text>();
  t->text = "Hello";
  w.ui->SetDrawing(true);
  w.Frame(3);
  EXPECT_EQ(t->PreferredWidth(), 0);
  // Exactly one entry after three frames and a measurement: a failed load must not be logged again
  // on each use.
  EXPECT_EQ(w.engine->Log().CountContaining("/nonexistent/DejaVuSans.ttf: cannot open the font file"), 1u);
  EXPECT_TRUE(w.screen->overlay.quads.empty());
}

}  // namespace
}  // namespace kr
