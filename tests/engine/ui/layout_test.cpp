/*
 * Checks how anchors, pivots and sizes turn into rectangles, first with the plain layout functions
 * on bare numbers and then through canvases and rect transforms in a test window. The later tests
 * change an anchor, a size, the window or its reserved edges and then ask for corners or a size,
 * mostly without running a frame, so they also check that layout is brought up to date when it is
 * asked for. Screen positions here have y pointing up.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_transform.h"
#include "ui_world.h"

namespace kr {
namespace {

// The size is the anchor span times the parent's size, plus delta. The top bar spans the full
// width and no height, so it is 1000 + 0 by 0 + 80. Its anchor point lies at y = -250 + 500 = 250,
// and the offset of -10 puts the pivot at 240.
TEST(RectLayout, PlacesByAnchorsPivotAndSize) {
  const UiRect parent{-500, -250, 1000, 500};  // a 1000x500 parent, pivot in its middle
  struct Case {
    const char* what;
    Vec2 amin, amax, pivot, pos, delta;
    // Relative to the element's own pivot, so moving the element leaves it unchanged: a pivot at
    // the top gives y from -80 to 0.
    UiRect rect;
    // Where the pivot lands in the parent's space, whose origin is the parent's pivot.
    Vec2 at;
  } cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50, 200, 100}, {0, 0}},
      {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {200, 100}, {-100, -50, 200, 100}, {30, -20}},
      {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 40}, {0, 0, 50, 40}, {-490, -240}},
      {"top-right corner, pivot top right", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 40}, {-50, -40, 50, 40}, {500, 250}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-500, -250, 1000, 500}, {0, 0}},
      {"stretch with a 20-unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {-480, -230, 960, 460}, {0, 0}},
      {"top bar, pivot at its top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {-500, -80, 1000, 80}, {0, 240}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, -250, 500, 500}, {-500, 0}},
  };
  for (auto& c : cases) {
    RectPlacement p = PlaceRect(parent, c.amin, c.amax, c.pivot, c.pos, c.delta);
    EXPECT_EQ(p.rect, c.rect) << c.what;
    EXPECT_FLOAT_EQ(p.position.x, c.at.x) << c.what;
    EXPECT_FLOAT_EQ(p.position.y, c.at.y) << c.what;
  }
}

// The blend is geometric: 2560x1080 has ratios 4/3 and 1, and a match of 0.5 gives sqrt(4/3) =
// 1.1547, where a plain average would give 1.1667. A window without width falls back to a scale of
// 1.
TEST(RectLayout, CanvasScaleFollowsWidthHeightOrTheirBlend) {
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1920, 1080, 0.5f, 1},       {1280, 720, 0.5f, 2.0f / 3}, {3840, 2160, 0, 2},
      {2560, 1080, 0, 4.0f / 3},   {2560, 1080, 1, 1},          {2560, 1080, 0.5f, 1.1547005f},
      {960, 1080, 0.5f, 0.7071068f}, {0, 1080, 0.5f, 1},
  };
  for (auto& c : cases)
    EXPECT_NEAR(CanvasScaleFactor(c.w, c.h, {1920, 1080}, c.match), c.scale, 1e-5) << c.w << "x" << c.h << " match " << c.match;
}

TEST(RectTransform, ScreenPlacementFollowsTheWindowAndTheParent) {
  test::UiWorld w(1280, 720);  // two thirds of the reference size
  Object* canvas = w.MakeCanvas();
  Object* panel = w.Element("Panel", canvas, {0, 0}, {600, 300});
  auto* prt = panel->GetComponent<RectTransform>();
  Object* corner = w.Element("Corner", panel, {0, 0}, {60, 30});
  auto* crt = corner->GetComponent<RectTransform>();
  // With both anchors and the pivot at (1, 1), the child's top right corner is pinned to the
  // panel's.
  crt->SetAnchorMin({1, 1});
  crt->SetAnchorMax({1, 1});
  crt->SetPivot({1, 1});

  // Index 0 is the bottom left corner, 1 the top left and 2 the top right.
  Vec2 q[4];
  crt->ScreenCorners(q);
  // Panel: 400x200 pixels around (640, 360); the corner's top right is the panel's top right.
  EXPECT_NEAR(q[2].x, 840, 1e-3);
  EXPECT_NEAR(q[2].y, 460, 1e-3);
  EXPECT_NEAR(q[0].x, 800, 1e-3);
  EXPECT_NEAR(q[0].y, 440, 1e-3);
  // World positions of interface objects are screen pixels.
  EXPECT_NEAR(corner->Position().x, 840, 1e-3);

  // Resizing the parent moves the anchored child along, even when only the parent was laid out.
  prt->SetSizeDelta({900, 300});
  prt->EnsureLayout();
  crt->ScreenCorners(q);
  // 900 units at 2/3 are 600 px, so the right edge is 640 + 300.
  EXPECT_NEAR(q[2].x, 940, 1e-3);

  // A window resize rescales everything.
  w.screen->width = 1920;
  w.screen->height = 1080;
  crt->ScreenCorners(q);
  // At the reference size one unit is one pixel, so half of 900 and half of 300 are added to the
  // new centre.
  EXPECT_NEAR(q[2].x, 960 + 450, 1e-3);
  EXPECT_NEAR(q[2].y, 540 + 150, 1e-3);
}

TEST(Canvas, KeepsClearOfReservedEdgesAndStillFitsItsMinimumSize) {
  test::UiWorld w(1280, 720);
  Object* canvas = w.MakeCanvas();
  Object* title = w.Element("Title", canvas, {0, 0}, {600, 100});
  auto* rt = title->GetComponent<RectTransform>();
  rt->SetAnchorMin({0.5f, 1});
  rt->SetAnchorMax({0.5f, 1});
  // Hung from the middle of the canvas's top edge, the title shows directly where the canvas ends
  // and where its centre is.
  rt->SetPivot({0.5f, 1});
  Object* cover = w.MakeCanvas();
  cover->GetComponent<Canvas>()->coverReservedEdges = true;
  Object* backdrop = w.Element("Backdrop", cover, {0, 0}, {0, 0});
  auto* brt = backdrop->GetComponent<RectTransform>();
  // Stretched over the whole canvas with no size of its own, the backdrop has the same corners as
  // the covering canvas.
  brt->SetAnchorMin({0, 0});
  brt->SetAnchorMax({1, 1});
  struct Case {
    const char* what;
    ScreenInsets reserved;
    float titleTop, titleCentreX;  // screen pixels, y up
  } cases[] = {
      {"nothing reserved: the title at the top edge", {}, 720, 640},
      {"a 100 px band across the top: the title below it", {0, 100, 0, 0}, 620, 640},
      {"a 600 px column on the left: the title centred in the rest", {600, 0, 0, 0}, 720, 940},
  };
  // No frame runs between the cases, so the corners must follow the new insets on the next query.
  // For the left column 1280 - 600 = 680 px remain, and their centre is 600 + 340 = 940.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.screen->reservedEdges = [r = c.reserved](int, int) { return r; };
    Vec2 q[4];
    rt->ScreenCorners(q);
    EXPECT_NEAR(q[1].y, c.titleTop, 1e-3);
    EXPECT_NEAR((q[0].x + q[2].x) / 2, c.titleCentreX, 1e-3);
    brt->ScreenCorners(q);
    EXPECT_NEAR(q[0].x, 0, 1e-3) << "a covering canvas ignores the reserved edges";
    EXPECT_NEAR(q[1].y, 720, 1e-3);
  }
  // 380 x 720 pixels left: scaled so that 1280 reference units still fit across.
  w.screen->reservedEdges = [](int, int) { return ScreenInsets{900, 0, 0, 0}; };
  Vec2 q[4];
  rt->ScreenCorners(q);
  // The scale drops to 380 / 1280, about 0.297, which makes the 600-unit title about 178 px wide.
  EXPECT_NEAR(q[2].x - q[0].x, 600 * 380.0f / 1280, 1e-2);
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->Rect().w, 1280, 1e-2);
}

TEST(RectTransform, AnchoredPositionFollowsMovesMadeBySomethingElse) {
  test::UiWorld w;
  Object* canvas = w.MakeCanvas();
  Object* e = w.Element("Slider", canvas, {100, 50}, {10, 10});
  auto* rt = e->GetComponent<RectTransform>();
  rt->EnsureLayout();
  EXPECT_EQ(e->LocalPosition(), (Vec3{100, 50, 0}));
  e->SetLocalPosition({-1500, 50, 0});  // a slide tween's start
  // The anchored position is read back from the moved object even before the next layout. A stale
  // value here would make that layout pull the object back to (100, 50).
  EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-1500, 50}));
  w.Frame();
  rt->EnsureLayout();
  EXPECT_EQ(e->LocalPosition(), (Vec3{-1500, 50, 0}));  // the layout keeps the move
  rt->SetAnchoredPosition({0, 0});                       // and a later explicit position replaces it
  rt->EnsureLayout();
  EXPECT_EQ(e->LocalPosition(), (Vec3{0, 0, 0}));
}

TEST(RectTransform, SetSizeAccountsForStretchingAnchors) {
  test::UiWorld w;
  Object* canvas = w.MakeCanvas();
  Object* e = w.Element("Bar", canvas, {0, 0}, {0, 0});
  auto* rt = e->GetComponent<RectTransform>();
  rt->SetAnchorMin({0, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetSize({800, 40});
  // Horizontally the anchors already span half of 1920, so delta must be 800 - 960 = -160.
  // Vertically they coincide, so delta is the height itself.
  EXPECT_EQ(rt->SizeDelta(), (Vec2{800 - 960, 40}));
  EXPECT_EQ(rt->Rect().Size(), (Vec2{800, 40}));
}

}  // namespace
}  // namespace kr
