/*
 * Checks generated meshes, their merging into static batches, and culling against a view frustum.
 * One parameterised test builds each primitive and examines size, normals, winding and closedness,
 * so a new shape needs only a row in the table. Later tests use the same builder for odd
 * parameters and as input for merging, where normals and indices must survive a transform. The
 * geometry is judged by position and direction, with small tolerances for rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/bounds.h"
#include "engine/render/mesh.h"
#include "engine/render/static_batch.h"

namespace kr {
namespace {

struct PrimitiveCase {
  const char* name;
  MeshShape shape;
  Vec3 boundsMin, boundsMax;
  Vec3 inside;              // a point inside the solid, for the outward-normal check
  bool closed;              // every edge shared by exactly two triangles
  int vertices, indices;    // -1: not pinned
};

// The arguments are positional, and a shape reads only those that concern it. Table rows pass 0 or
// {} for the others.
MeshShape Shape(MeshKind k, Vec3 size = {1, 1, 1}, float radius = 0.5f, float height = 2, float tube = 0.25f,
                float arc = 360, int segments = 0) {
  MeshShape s;
  s.kind = k;
  s.size = size;
  s.radius = radius;
  s.height = height;
  s.tubeRadius = tube;
  s.arc = arc;
  s.segments = segments;
  return s;
}

// The pinned counts follow from hard edges that do not share vertices. A box has 6 faces with 4
// corners, so 24 vertices, and 12 triangles, so 36 indices. The cylinder with 8 segments has 2 * 9
// side vertices, where the seam is doubled, and 2 * (9 + 1) for the caps, so 38. A torus of radius
// 5 with a tube of 1 reaches 6 in y and z, and 1 in x.
const PrimitiveCase kPrimitives[] = {
    {"box", Shape(MeshKind::Box, {2, 4, 6}), {-1, -2, -3}, {1, 2, 3}, {0, 0, 0}, true, 24, 36},
    {"wedge", Shape(MeshKind::Wedge, {2, 1, 4}), {-1, -0.5f, -2}, {1, 0.5f, 2}, {0, -0.3f, 1}, true, 18, 24},
    {"cylinder", Shape(MeshKind::Cylinder, {}, 1, 3, 0, 0, 8), {-1, -1.5f, -1}, {1, 1.5f, 1}, {0, 0, 0}, true, 38, 96},
    {"sphere", Shape(MeshKind::Sphere, {}, 2, 0, 0, 0, 8), {-2, -2, -2}, {2, 2, 2}, {0, 0, 0}, true, 45, 144},
    {"capsule", Shape(MeshKind::Capsule, {}, 0.5f, 3, 0, 0, 12), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, {0, 0, 0}, true, -1, -1},
    {"capsule as a sphere", Shape(MeshKind::Capsule, {}, 0.5f, 1, 0, 0, 12), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, true, -1, -1},
    {"plane", Shape(MeshKind::Plane, {10, 1, 4}), {-5, 0, -2}, {5, 0, 2}, {0, -1, 0}, false, 4, 6},
    {"full torus", Shape(MeshKind::TorusSegment, {}, 5, 0, 1, 360, 16), {-1, -6, -6}, {1, 6, 6}, {}, true, -1, -1},
    {"half torus, capped", Shape(MeshKind::TorusSegment, {}, 5, 0, 1, 180, 16), {-1, -6, 0}, {1, 6, 6}, {}, true, -1, -1},
};

// A tube point's outward direction points away from the ring's centre line (the y-z circle).
Vec3 TorusInside(Vec3 p, float ringRadius) {
  // The angle is measured from -y towards +z. The point (0, -6, 0) on a ring of radius 5 gives
  // angle 0 and the centre (0, -5, 0), so the difference (0, -1, 0) points outward.
  float t = std::atan2(p.z, -p.y);
  return {0, -ringRadius * std::cos(t), ringRadius * std::sin(t)};
}

// A NaN in either vector makes the comparison false, so it is reported as a mismatch.
bool NearVec(Vec3 a, Vec3 b, float eps = 1e-4f) { return (a - b).Length() <= eps; }

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, GeometryIsWellFormed) {
  const PrimitiveCase& c = GetParam();
  MeshData m = BuildMesh(c.shape);
  if (c.vertices >= 0) {
    EXPECT_EQ(m.vertices.size(), std::size_t(c.vertices));
  }
  if (c.indices >= 0) {
    EXPECT_EQ(m.indices.size(), std::size_t(c.indices));
  }
  ASSERT_EQ(m.indices.size() % 3, 0u);
  EXPECT_TRUE(NearVec(m.boundsMin, c.boundsMin)) << m.boundsMin.x << " " << m.boundsMin.y << " " << m.boundsMin.z;
  EXPECT_TRUE(NearVec(m.boundsMax, c.boundsMax)) << m.boundsMax.x << " " << m.boundsMax.y << " " << m.boundsMax.z;

  const bool torus = c.shape.kind == MeshKind::TorusSegment;
  // Faults are counted and checked after the loops, which gives one failure per kind instead of
  // one per vertex.
  int badNormal = 0, badWinding = 0, sliver = 0, inward = 0;
  for (const MeshVertex& v : m.vertices) {
    if (std::fabs(v.normal.Length() - 1) > 1e-4f) ++badNormal;
    // The other solids can use one fixed inner point, but the middle of a torus is outside its
    // tube, so each vertex gets its own point on the ring.
    Vec3 inside = torus ? TorusInside(v.position, c.shape.radius) : c.inside;
    // Cap centres sit on the inside reference of a torus; caps are checked by winding only.
    if ((v.position - inside).Length() > 1e-4f && Dot(v.normal, v.position - inside) < -1e-5f) ++inward;
  }
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    // These have to be assertions that stop the test, since the indices are used to read vertices
    // just below.
    ASSERT_LT(m.indices[i], m.vertices.size());
    ASSERT_LT(m.indices[i + 1], m.vertices.size());
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &d = m.vertices[m.indices[i + 2]];
    Vec3 face = Cross(b.position - a.position, d.position - a.position);
    // The length of the cross product is twice the area. Without area there is no direction to
    // compare, so such a triangle is counted and left out of the winding check.
    if (face.Length() < 1e-7f) {
      ++sliver;
      continue;
    }
    // Counter-clockwise about the surface normal (the renderer culls by this).
    if (Dot(face, a.normal + b.normal + d.normal) <= 0) ++badWinding;
  }
  EXPECT_EQ(badNormal, 0) << "normals not of unit length";
  EXPECT_EQ(badWinding, 0) << "triangles wound against their normals";
  EXPECT_EQ(sliver, 0) << "zero-area triangles";
  EXPECT_EQ(inward, 0) << "normals pointing into the solid";

  if (c.closed) {
    // Closed and consistently wound: each directed edge once, and its reverse once.
    auto key = [](Vec3 p) {
      return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
      for (int e = 0; e < 3; ++e) {
        Vec3 p = m.vertices[m.indices[i + e]].position, q = m.vertices[m.indices[i + (e + 1) % 3]].position;
        ++edges[{key(p), key(q)}];
      }
    int open = 0, doubled = 0;
    // Two neighbours with the same winding run along their common edge in opposite directions, one
    // as (p, q) and the other as (q, p). A missing reverse is a hole, and a count above 1 means
    // that a triangle is flipped or repeated.
    for (auto& [e, n] : edges) {
      if (n > 1) ++doubled;
      if (!edges.count({e.second, e.first})) ++open;
    }
    EXPECT_EQ(open, 0) << "edges without a neighbouring triangle";
    EXPECT_EQ(doubled, 0) << "edges shared by triangles wound the same way";
  }
}

INSTANTIATE_TEST_SUITE_P(Mesh, PrimitiveTest, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "half
                           // torus, capped" becomes "half_torus__capped".
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(Mesh, DegenerateParametersStillGiveASolid) {
  for (MeshKind k : {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::TorusSegment}) {
    // Mixes negative, zero and NaN sizes with a negative radius, tube and arc and a single
    // segment. The builder must still return triangles with finite positions.
    MeshData m = BuildMesh(Shape(k, {-1, 0, std::nanf("")}, -2, 0, -1, -30, 1));
    EXPECT_FALSE(m.indices.empty()) << MeshKindName(k);
    // One NaN or infinite coordinate makes the sum non-finite, so a single test covers all three.
    for (const MeshVertex& v : m.vertices) ASSERT_TRUE(std::isfinite(v.position.x + v.position.y + v.position.z));
  }
}

TEST(StaticBatch, MergedMeshKeepsGeometryAndPerpendicularNormals) {
  MeshData box = BuildMesh(Shape(MeshKind::Box));
  MeshData wedge = BuildMesh(Shape(MeshKind::Wedge, {1, 1, 2}));
  // Non-uniform scale: a naive normal transform would tilt the wedge's slope normal.
  Mat4 a = Mat4::TRS({10, 0, 0}, Quat::Euler({0, 90, 0}), {1, 1, 1});
  Mat4 b = Mat4::TRS({-5, 2, 0}, Quat::Euler({0, 30, 0}), {4, 1, 0.5f});
  MeshData merged;
  // The ranges depend on the order of the calls: the box starts at index 0, and the wedge follows
  // directly behind it.
  BatchRange ra = AppendTransformed(merged, box, a);
  BatchRange rb = AppendTransformed(merged, wedge, b);

  EXPECT_EQ(merged.vertices.size(), box.vertices.size() + wedge.vertices.size());
  EXPECT_EQ(ra.firstIndex, 0u);
  EXPECT_EQ(ra.indexCount, box.indices.size());
  EXPECT_EQ(rb.firstIndex, box.indices.size());
  EXPECT_EQ(rb.indexCount, wedge.indices.size());
  // The second member's indices point at its own vertices.
  for (std::uint32_t i = rb.firstIndex; i < rb.firstIndex + rb.indexCount; ++i)
    ASSERT_GE(merged.indices[i], box.vertices.size());

  for (std::uint32_t i = rb.firstIndex; i < rb.firstIndex + rb.indexCount; i += 3) {
    const MeshVertex &p = merged.vertices[merged.indices[i]], &q = merged.vertices[merged.indices[i + 1]],
                     &r = merged.vertices[merged.indices[i + 2]];
    Vec3 e1 = q.position - p.position, e2 = r.position - p.position;
    // The edges are brought to unit length so that the tolerance limits the angle and does not
    // depend on the size of the triangle.
    EXPECT_NEAR(Dot(p.normal, e1.Normalized()), 0, 1e-4f);
    EXPECT_NEAR(Dot(p.normal, e2.Normalized()), 0, 1e-4f);
    EXPECT_GT(Dot(Cross(e1, e2), p.normal), 0);  // still counter-clockwise
  }
  EXPECT_TRUE(NearVec(merged.vertices[0].position, a.TransformPoint(box.vertices[0].position)));
  EXPECT_TRUE(NearVec(ra.bounds.centre, {10, 0, 0}));
  // A sphere has to grow by the largest axis scale, here 4, to enclose the stretched wedge. Half
  // the diagonal of 1 x 1 x 2 is about 1.22, which gives about 4.9.
  EXPECT_NEAR(rb.bounds.radius, 4 * (wedge.boundsMax - wedge.boundsMin).Length() / 2, 1e-4f);
  // Turned by 30 degrees, the half sizes 2 and 0.5 reach 2 * 0.866 + 0.5 * 0.5, about 1.98, to
  // either side of x = -5, so 1.9 leaves some slack.
  EXPECT_LE(merged.boundsMin.x, -5 - 1.9f);
  EXPECT_GE(merged.boundsMax.x, 10.5f - 1e-4f);
}

TEST(StaticBatch, SpatialOrderRunsAlongTheLongestSide) {
  // The centres spread by 2 in x, 100 in y and 300 in z, so they are ordered by z: 0, 100, 200,
  // 300. The result lists positions in the input, not the centres themselves.
  std::vector<Vec3> centres = {{0, 0, 300}, {1, 50, 0}, {0, 0, 100}, {2, -50, 200}};
  EXPECT_EQ(SpatialOrder(centres), (std::vector<std::size_t>{1, 2, 3, 0}));
}

TEST(Frustum, SpheresAgainstAPerspectiveView) {
  // The view matrix is the inverse of the camera's placement. The camera stands at z = -10 and
  // looks along +z, so a distance from it is the sphere's z plus 10.
  Mat4 view = Mat4::TRS({0, 0, -10}, Quat::Identity(), Vec3::One()).Inverse();
  Frustum f = Frustum::FromViewProjection(Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 100) * view);
  // The two rows centred at x = 30 differ only in radius, which shows that the radius counts and
  // not just the centre. The last expected result would change if centres alone were tested.
  struct Case {
    BoundingSphere s;
    bool visible;
  } cases[] = {
      {{{0, 0, 0}, 1}, true},       // straight ahead
      {{{0, 0, -20}, 1}, false},    // behind the camera
      {{{0, 0, -10.5f}, 1}, true},  // straddles the camera (and the near plane)
      {{{0, 0, 85}, 1}, true},      // 95 m away: inside the 100 m far plane
      {{{0, 0, 95}, 1}, false},     // 105 m away: beyond it
      {{{30, 0, 0}, 1}, false},     // far off to the side
      {{{30, 0, 0}, 25}, true},     // large enough to reach into view
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.Intersects(c.s), c.visible) << c.s.centre.x << " " << c.s.centre.y << " " << c.s.centre.z;
}

}  // namespace
}  // namespace kr
