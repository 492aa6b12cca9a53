#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/fill_geometry.h"

namespace kr {
namespace {

float Area(const FillPiece& f) {
  float a = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 p = f.p[i], q = f.p[(i + 1) % 4];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) * 0.5f;
}

float Area(const std::vector<FillPiece>& v) {
  float a = 0;
  for (auto& f : v) a += Area(f);
  return a;
}

TEST(FillGeometry, BarsGrowFromTheirOrigin) {
  const UiRect r{-100, -20, 200, 40};
  struct Case {
    FillMethod m;
    int origin;
    float amount;
    UiRect shown;
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {-100, -20, 50, 40}},
      {FillMethod::Horizontal, 1, 0.25f, {50, -20, 50, 40}},
      {FillMethod::Vertical, 0, 0.5f, {-100, -20, 200, 20}},
      {FillMethod::Vertical, 1, 0.5f, {-100, 0, 200, 20}},
      {FillMethod::Horizontal, 0, 1.7f, {-100, -20, 200, 40}},  // clamped
  };
  for (auto& c : cases) {
    auto v = FillGeometry(r, c.m, c.origin, true, c.amount);
    ASSERT_EQ(v.size(), 1u);
    const FillPiece& f = v[0];
    EXPECT_FLOAT_EQ(f.p[3].x, c.shown.x);  // bottom left
    EXPECT_FLOAT_EQ(f.p[3].y, c.shown.y);
    EXPECT_FLOAT_EQ(f.p[1].x, c.shown.x + c.shown.w);  // top right
    EXPECT_FLOAT_EQ(f.p[1].y, c.shown.y + c.shown.h);
    // Texture coordinates cut the image, they do not squeeze it.
    EXPECT_FLOAT_EQ(f.uv[3].x, (c.shown.x - r.x) / r.w);
    EXPECT_FLOAT_EQ(f.uv[1].x, (c.shown.x + c.shown.w - r.x) / r.w);
  }
  EXPECT_TRUE(FillGeometry(r, FillMethod::Horizontal, 0, true, 0).empty());
  EXPECT_TRUE(FillGeometry(r, FillMethod::Radial360, 2, true, -1).empty());
}

TEST(FillGeometry, RadialAreaIsTheAmountAtEveryEighthOnAnyShape) {
  for (UiRect r : {UiRect{0, 0, 100, 100}, UiRect{-50, 10, 300, 60}})
    for (int origin = 0; origin < 4; ++origin)
      for (bool cw : {true, false})
        for (int k = 1; k <= 8; ++k) {
          auto v = FillGeometry(r, FillMethod::Radial360, origin, cw, k / 8.0f);
          EXPECT_NEAR(Area(v), r.w * r.h * k / 8.0f, 1e-2 * r.w * r.h / 100) << "origin " << origin << " cw " << cw << " k " << k;
        }
}

TEST(FillGeometry, RadialSweepStartsAtItsOriginAndTurnsTheRightWay) {
  const UiRect r{0, 0, 100, 100};
  // From the top, clockwise, 1/16 of a turn: the edge point is tan(22.5 deg) * 50 right of the top middle.
  auto cw = FillGeometry(r, FillMethod::Radial360, 2, true, 1 / 16.0f);
  ASSERT_EQ(cw.size(), 1u);
  EXPECT_NEAR(cw[0].p[0].x, 50, 1e-4);  // the centre
  EXPECT_NEAR(cw[0].p[1].x, 50, 1e-4);  // starts at the top middle
  EXPECT_NEAR(cw[0].p[1].y, 100, 1e-4);
  EXPECT_NEAR(cw[0].p[2].x, 50 + 50 * std::tan(22.5f * kDeg2Rad), 1e-3);
  EXPECT_NEAR(cw[0].p[2].y, 100, 1e-4);
  auto ccw = FillGeometry(r, FillMethod::Radial360, 2, false, 1 / 16.0f);
  EXPECT_LT(ccw[0].p[2].x, 50);
  // From the bottom, a quarter clockwise ends at the left middle.
  auto q = FillGeometry(r, FillMethod::Radial360, 0, true, 0.25f);
  EXPECT_NEAR(q.back().p[2].x, 0, 1e-4);
  EXPECT_NEAR(q.back().p[2].y, 50, 1e-4);
  // Texture coordinates follow the points (v down).
  for (auto& f : q)
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(f.uv[i].x, f.p[i].x / 100, 1e-5);
      EXPECT_NEAR(f.uv[i].y, 1 - f.p[i].y / 100, 1e-5);
    }
  EXPECT_EQ(FillGeometry(r, FillMethod::Radial360, 1, true, 1).size(), 1u);
}

}  // namespace
}  // namespace kr
