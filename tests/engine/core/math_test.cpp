/*
 * Checks rotations and matrices by round trips and by directions that are easy to work out by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace kr {
namespace {

TEST(Math, EulerRoundTripsAndRotatesLikeADesignerExpects) {
  const Vec3 cases[] = {{0, 90, 0}, {30, 0, 0}, {0, 0, 45}, {10, 200, 30}, {80, 45, 10}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    Quat back = Quat::Euler(q.ToEuler());
    // Compares the angle between the rotations, not the Euler numbers, because different triples
    // can describe the same rotation.
    EXPECT_NEAR(Angle(q, back), 0, 0.05) << e.x << " " << e.y << " " << e.z;
  }
  Vec3 f = Quat::Euler({0, 90, 0}) * Vec3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-5) << "yaw 90 turns forward (+z) to +x";
  Vec3 u = Quat::Euler({-90, 0, 0}) * Vec3::Forward();
  EXPECT_NEAR(u.y, 1, 1e-5) << "pitch -90 looks up";
}

TEST(Math, MatrixInverseAndLookRotation) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler({10, 20, 30}), {2, 3, 4});
  Vec3 p{5, -1, 2};
  Vec3 back = m.Inverse().TransformPoint(m.TransformPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  EXPECT_NEAR(back.z, p.z, 1e-4);
  Quat q = Quat::LookRotation({1, 0, 1});
  Vec3 f = q * Vec3::Forward();
  // The direction {1, 0, 1} has length 1.4142, so its unit vector has 0.7071 in x and z.
  EXPECT_NEAR(f.x, 0.7071f, 1e-4);
  EXPECT_NEAR(f.z, 0.7071f, 1e-4);
}

}  // namespace
}  // namespace kr
