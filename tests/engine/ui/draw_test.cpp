/*
 * Checks what the interface writes into the screen's overlay: the corners, colour, texture and
 * clip box of the quads for images, fills, masks, sprites and text. The fixture builds one canvas
 * in a 1280x720 window and turns drawing on; its tests add elements, run a frame and read the quad
 * list by index, so drawing order is part of what they check. Sizes go in as canvas units and come
 * out as window pixels with y pointing down. The last test needs no window and draws shapes
 * straight into a texture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite_cache.h"
#include "engine/ui/text.h"
#include "ui_world.h"

namespace kr {
namespace {

// A 2x1 PNG: one red pixel, one half-transparent blue one. Its length comes from the literal (it
// holds NUL bytes, so not from a terminator).
constexpr char kPngBytes[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00\x00\x00\xf4\x22"
    "\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\x0d\x00\x0f\x7a\x03\x7e\x77\xe9\x7f\x97\x00\x00\x00"
    "\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
// sizeof also counts the literal's closing NUL, hence the minus one.
const std::string kPng(kPngBytes, sizeof kPngBytes - 1);

class DrawTest : public ::testing::Test {
 protected:
  DrawTest() : w(1280, 720) {
    canvas = w.MakeCanvas();
    w.ui->SetDrawing(true);
  }
  const std::vector<OverlayQuad>& Quads() { return w.screen->overlay.quads; }
  test::UiWorld w;
  Object* canvas;
};

TEST_F(DrawTest, QuadsAreInWindowPixelsWithColourAndGroupAlpha) {
  // The canvas scale is 2/3 here, so 150 units to the right become 100 px and the left edge lands
  // on 640 + 100 - 100 = 640.
  Object* panel = w.Element("Panel", canvas, {150, 0}, {300, 150});  // 200x100 px at 1280x720
  panel->GetComponent<Image>()->color = {1, 0, 0, 0.5f};
  canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
  w.Frame();
  ASSERT_EQ(Quads().size(), 1u);
  const OverlayQuad& q = Quads()[0];
  EXPECT_NEAR(q.p[0].x, 640 + 100 - 100, 1e-3);  // top left
  EXPECT_NEAR(q.p[0].y, 360 - 50, 1e-3);
  EXPECT_NEAR(q.p[2].x, 640 + 200, 1e-3);  // bottom right
  EXPECT_NEAR(q.p[2].y, 360 + 50, 1e-3);
  // The canvas group's alpha multiplies the image's own: 0.5 * 0.5 = 0.25.
  EXPECT_EQ(q.color, (Color{1, 0, 0, 0.25f}));
  EXPECT_EQ(q.texture, nullptr);  // a plain rectangle
  // clip[2] is the clip box's width; a negative one marks a quad that no mask cuts.
  EXPECT_LT(q.clip[2], 0);

  w.ui->SetDrawing(false);
  // Without this the quad of the previous frame would still be listed, as the next frame does not
  // touch the overlay.
  w.screen->overlay.Clear();
  w.Frame();
  EXPECT_TRUE(Quads().empty());  // a run that does not draw leaves the overlay alone
}

TEST_F(DrawTest, ShapesFillsMasksAndPressedTint) {
  Object* bar = w.Element("Bar", canvas, {0, 0}, {300, 60});
  auto* img = bar->GetComponent<Image>();
  img->shape = ImageShape::RoundedRectangle;
  img->cornerRadius = 30;
  img->type = ImageType::Filled;
  img->fillAmount = 0.5f;
  bar->AddComponent<RectMask>();
  // At 400 px wide, twice the bar's 200, it sticks out of the mask, yet its quad is still listed
  // and carries the mask's box as its clip.
  Object* inner = w.Element("Inner", bar, {0, 0}, {600, 30});
  w.Frame();
  ASSERT_EQ(Quads().size(), 2u);
  const OverlayQuad& q = Quads()[0];
  ASSERT_NE(q.texture, nullptr);
  EXPECT_EQ(q.texture->Width(), 200);  // the shape is drawn at its pixel size
  EXPECT_EQ(q.texture->Height(), 40);
  EXPECT_NEAR(q.p[1].x - q.p[0].x, 100, 1e-3);  // half filled
  // The texture keeps the full 200 px width and the fill cuts it: u stops at 0.5 where the quad
  // stops at 100 px.
  EXPECT_FLOAT_EQ(q.uv[1].x, 0.5f);
  const OverlayQuad& c = Quads()[1];
  EXPECT_NEAR(c.clip[0], 540, 1e-3);  // the mask's box, y down
  EXPECT_NEAR(c.clip[1], 340, 1e-3);
  EXPECT_NEAR(c.clip[2], 200, 1e-3);
  EXPECT_NEAR(c.clip[3], 40, 1e-3);

  auto* b = inner->AddComponent<Button>();
  w.input->MovePointer({640, 360});
  // The press is held across the frame, so the pressed tint is still on when the quads are
  // written.
  w.input->PressPointer(0);
  w.Frame();
  EXPECT_EQ(Quads()[1].color, b->pressedColor);
  w.input->ReleasePointer(0);
  // The pointer also leaves the element, so that the plain colour is expected and not one for a
  // hovering pointer.
  w.input->MovePointer({10, 10});
  w.Frame();
  EXPECT_EQ(Quads()[1].color, b->normalColor);
  b->interactable = false;
  w.Frame();
  EXPECT_EQ(Quads()[1].color, b->disabledColor);
}

TEST_F(DrawTest, CanvasesDrawBySortOrder) {
  Object* top = w.MakeCanvas("Top");
  top->GetComponent<Canvas>()->sortOrder = 5;
  // A is added before B but must come out last, because its canvas has the higher sort order; the
  // hit test has to agree with what is seen on top.
  w.Element("A", top, {0, 0}, {10, 10})->GetComponent<Image>()->color = {0, 1, 0, 1};
  w.Element("B", canvas, {0, 0}, {10, 10})->GetComponent<Image>()->color = {0, 0, 1, 1};
  w.Frame();
  ASSERT_EQ(Quads().size(), 2u);
  EXPECT_EQ(Quads()[1].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(w.ui->HitTest({640, 360})->Name(), "A");
}

TEST_F(DrawTest, SpritesRawImagesAndTexts) {
  w.Write("ui/icon.png", kPng);
  auto* icon = w.Element("Icon", canvas, {-300, 0}, {90, 90})->GetComponent<Image>();
  icon->sprite = AssetRef{"ui/icon.png"};
  auto* broken = w.Element("Broken", canvas, {300, 0}, {90, 90})->GetComponent<Image>();
  broken->sprite = AssetRef{"ui/missing.png"};
  auto* raw = w.Element("Video", canvas, {0, 200}, {90, 90}, false)->AddComponent<RawImage>();
  raw->texture = std::make_shared<Texture>(4, 4);
  auto* label = w.Element("Label", canvas, {0, -200}, {600, 90}, false)->AddComponent<Text>();
  label->text = "Best time";
  label->color = {1, 1, 1, 1};
  w.Frame(2);
  // Quads follow the order of creation. With the broken sprite skipped, index 1 is the raw image
  // and index 2 the label.
  ASSERT_EQ(Quads().size(), 3u);  // the broken sprite draws nothing
  ASSERT_NE(Quads()[0].texture, nullptr);
  EXPECT_EQ(Quads()[0].texture->Width(), 2);
  EXPECT_EQ(Quads()[0].texture->Pixels()[0], 255);  // red
  // Four bytes per pixel, so the second pixel's alpha is at 1 * 4 + 3 = 7.
  EXPECT_EQ(Quads()[0].texture->Pixels()[7], 128);  // the blue pixel's alpha
  EXPECT_EQ(Quads()[1].texture, raw->texture);
  ASSERT_NE(Quads()[2].texture, nullptr);
  EXPECT_GT(Quads()[2].texture->Width(), 40);
  // Two frames ran, but the missing file is reported once.
  EXPECT_EQ(w.engine->Log().CountContaining("ui: sprite ui/missing.png"), 1u);
}

TEST(SpriteShapes, CoverageIsFullInsideAndClearOutside) {
  Texture t;
  SpriteCache::DrawShape(SpriteShape::RoundedRectangle, 40, 20, 10, t);
  auto alpha = [&](int x, int y) { return t.Pixels()[(std::size_t(y) * 40 + std::size_t(x)) * 4 + 3]; };
  EXPECT_EQ(alpha(20, 10), 255);
  EXPECT_EQ(alpha(0, 0), 0);    // the rounded-off corner
  EXPECT_EQ(alpha(20, 0), 255);  // the straight top edge
  SpriteCache::DrawShape(SpriteShape::Ellipse, 40, 20, 0, t);
  EXPECT_EQ(alpha(20, 10), 255);
  EXPECT_EQ(alpha(1, 1), 0);
  // This pixel holds the ellipse's leftmost tip, so it is covered only in part.
  EXPECT_GT(alpha(0, 10), 0);  // anti-aliased edge
  EXPECT_LT(alpha(0, 10), 255);
}

}  // namespace
}  // namespace kr
