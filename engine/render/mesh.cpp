/*
 * Builds vertices, normals, texture coordinates and triangle indices for the primitive shapes,
 * centred on the origin except for the torus segment, which bends around it. BuildMesh clamps the
 * parameters, lets one builder per shape append to an empty MeshData, and computes the bounds
 * last, from the finished vertices. Flat faces get their winding from the face normal through
 * shared helpers; curved surfaces write indices in an order that already winds counter-clockwise
 * seen from outside.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kr {

namespace {

constexpr float kMinExtent = 1e-3f;  // metres; the smallest side a clamped shape keeps

// Zero, negative, infinite and NaN values all become kMinExtent, so the builders never see a side
// or radius they would turn inside out.
float Positive(float v) { return std::isfinite(v) && v > kMinExtent ? v : kMinExtent; }

std::uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({p, n, uv});
  return std::uint32_t(m.vertices.size() - 1);
}

// A triangle of a flat face: turned so that it winds counter-clockwise about `n`.
void AddOrientedTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 n) {
  Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  // A negative dot product means the corners wind clockwise about n; swapping two of them reverses
  // that.
  if (Dot(Cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A convex flat polygon with one normal, fanned from its first corner.
void AddPolygon(MeshData& m, std::initializer_list<Vec3> pts, std::initializer_list<Vec2> uvs, Vec3 n) {
  // Each polygon adds its own vertices, so neighbouring faces share no normals and edges stay
  // sharp. Four corners give the triangles (0, 1, 2) and (0, 2, 3). The uvs are stepped along with
  // the points unchecked, so there must be at least as many.
  std::uint32_t first = std::uint32_t(m.vertices.size());
  auto uv = uvs.begin();
  for (Vec3 p : pts) AddVertex(m, p, n, *uv++);
  for (std::uint32_t i = 1; i + 1 < pts.size(); ++i) AddOrientedTriangle(m, first, first + i, first + i + 1, n);
}

void BuildBox(MeshData& m, Vec3 size) {
  Vec3 h = size * 0.5f;
  struct Face { Vec3 n, v; };
  const Face faces[] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}};
  for (const Face& f : faces) {
    Vec3 u = Cross(f.v, f.n);  // u x v = n
    Vec3 c = Scale(f.n, h);
    // Half extents along the face's own axes (the components are 0 or +-1, so this picks a side).
    Vec3 du = u * Dot(Scale(u, h), u), dv = f.v * Dot(Scale(f.v, h), f.v);
    // For size {2, 4, 6} the +x face has c = {1, 0, 0}, du = {0, 0, -3} and dv = {0, 2, 0}, a quad
    // 6 wide and 4 high.
    AddPolygon(m, {c - du - dv, c + du - dv, c + du + dv, c - du + dv}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, f.n);
  }
}

void BuildWedge(MeshData& m, Vec3 size) {
  float x = size.x * 0.5f, y = size.y * 0.5f, z = size.z * 0.5f;
  // Bottom, back wall, slope, two sides.
  AddPolygon(m, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, -1, 0});
  AddPolygon(m, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 1});
  // Perpendicular to the climb {0, size.y, size.z}, facing up and towards -z where the low edge
  // is. Height 3 and depth 4 give {0, 0.8, -0.6}.
  Vec3 slope = Vec3{0, size.z, -size.y}.Normalized();
  AddPolygon(m, {{-x, -y, -z}, {x, -y, -z}, {x, y, z}, {-x, y, z}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, slope);
  AddPolygon(m, {{x, -y, -z}, {x, -y, z}, {x, y, z}}, {{0, 0}, {1, 0}, {1, 1}}, {1, 0, 0});
  AddPolygon(m, {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}}, {{1, 0}, {0, 0}, {0, 1}}, {-1, 0, 0});
}

void BuildCylinder(MeshData& m, float r, float height, int seg) {
  float hy = height * 0.5f;
  std::uint32_t base = std::uint32_t(m.vertices.size());
  // One column more than seg: the last repeats the first position with u = 1 instead of 0, so the
  // texture does not run backwards across the closing quad.
  for (int i = 0; i <= seg; ++i) {
    float a = 2 * kPi * float(i) / float(seg);
    Vec3 d{std::cos(a), 0, std::sin(a)};
    float u = float(i) / float(seg);
    AddVertex(m, d * r + Vec3{0, -hy, 0}, d, {u, 0});
    AddVertex(m, d * r + Vec3{0, hy, 0}, d, {u, 1});
  }
  for (int i = 0; i < seg; ++i) {
    // Bottom and top vertices alternate, two per column: quad 3 uses base + 6 and 7 on one side
    // and base + 8 and 9 on the other.
    std::uint32_t b0 = base + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    m.indices.insert(m.indices.end(), {b0, t0, t1, b0, t1, b1});
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? hy : -hy;
    Vec3 n{0, cap ? 1.f : -1.f, 0};
    // The caps need vertices of their own because their normals point along the axis, while the
    // wall's point outwards.
    std::uint32_t c = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t ring = std::uint32_t(m.vertices.size());
    for (int i = 0; i <= seg; ++i) {
      float a = 2 * kPi * float(i) / float(seg);
      AddVertex(m, {r * std::cos(a), y, r * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // Both rings run the same way round but face opposite ways, so the winding is settled per
    // triangle from n.
    for (int i = 0; i < seg; ++i) AddOrientedTriangle(m, c, ring + i, ring + i + 1, n);
  }
}

// Latitude rows of a sphere or capsule: polar angle from the top and the vertical offset of the row.
struct Row {
  // 0 at the top pole, kPi at the bottom one.
  float phi;
  float yOffset;
};

// Rows must come from top to bottom, or the triangles face inwards, and there must be at least
// two, since v divides by the row count less one.
void BuildRows(MeshData& m, const std::vector<Row>& rows, float r, int seg) {
  std::uint32_t base = std::uint32_t(m.vertices.size());
  const int cols = seg + 1;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    float sp = std::sin(rows[j].phi), cp = std::cos(rows[j].phi);
    float v = 1.0f - float(j) / float(rows.size() - 1);
    for (int i = 0; i <= seg; ++i) {
      float a = 2 * kPi * float(i) / float(seg);
      Vec3 n{sp * std::cos(a), cp, sp * std::sin(a)};
      AddVertex(m, n * r + Vec3{0, rows[j].yOffset, 0}, n, {float(i) / float(seg), v});
    }
  }
  for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
    bool topPole = rows[j].phi <= 0;
    bool bottomPole = rows[j + 1].phi >= kPi;
    // A capsule no taller than its two caps has both equator rows in the same place; the band
    // between them has no height and is skipped.
    bool flatBand = rows[j].phi == rows[j + 1].phi && rows[j].yOffset - rows[j + 1].yOffset < kMinExtent;
    if (flatBand) continue;
    for (int i = 0; i < seg; ++i) {
      std::uint32_t p = base + std::uint32_t(j * cols + i), q = p + 1;
      std::uint32_t d = p + cols, dq = d + 1;
      // A pole row collapses one triangle of each quad; leave it out rather than emit a sliver.
      if (!topPole) m.indices.insert(m.indices.end(), {p, q, d});
      if (!bottomPole) m.indices.insert(m.indices.end(), {q, dq, d});
    }
  }
}

void BuildSphere(MeshData& m, float r, int seg) {
  // Half as many bands as columns makes the steps equal: 24 columns and 12 bands are both 15
  // degrees. With a single band both rows would be poles and no triangle would be left.
  int rings = std::max(2, seg / 2);
  std::vector<Row> rows;
  for (int j = 0; j <= rings; ++j) rows.push_back({kPi * float(j) / float(rings), 0});
  BuildRows(m, rows, r, seg);
}

void BuildCapsule(MeshData& m, float r, float height, int seg) {
  int rings = std::max(2, seg / 2);
  rings += rings % 2;  // an even count puts a row on the equator of each cap
  // Half the length of the straight part: height 2 and radius 0.5 put the cap centres at +0.5 and
  // -0.5.
  float c = std::max(0.0f, height * 0.5f - r);
  std::vector<Row> rows;
  for (int j = 0; j <= rings / 2; ++j) rows.push_back({kPi * float(j) / float(rings), c});
  // The equator row is added a second time, now at -c; the band between the two copies is the
  // straight wall.
  for (int j = rings / 2; j <= rings; ++j) rows.push_back({kPi * float(j) / float(rings), -c});
  BuildRows(m, rows, r, seg);
}

void BuildTorusSegment(MeshData& m, float R, float r, float arcDeg, int seg) {
  const int sides = 12;
  float arc = arcDeg * kDeg2Rad;
  // A full ring has no ends to cap; the small tolerance absorbs rounding in the angle.
  bool closed = arcDeg >= 360.0f - 1e-3f;
  std::uint32_t base = std::uint32_t(m.vertices.size());
  // The arc lies in the yz plane, starting at the bottom and turning towards +z: t = 0 is {0, -R,
  // 0}, a quarter turn is {0, 0, R}.
  auto centre = [&](float t) { return Vec3{0, -R * std::cos(t), R * std::sin(t)}; };
  auto radial = [&](float t) { return Vec3{0, -std::cos(t), std::sin(t)}; };
  for (int i = 0; i <= seg; ++i) {
    float t = arc * float(i) / float(seg);
    for (int k = 0; k <= sides; ++k) {
      float s = 2 * kPi * float(k) / float(sides);
      Vec3 n = radial(t) * std::cos(s) + Vec3{1, 0, 0} * std::sin(s);
      AddVertex(m, centre(t) + n * r, n, {float(k) / float(sides), float(i) / float(seg)});
    }
  }
  const std::uint32_t cols = sides + 1;
  for (int i = 0; i < seg; ++i)
    for (int k = 0; k < sides; ++k) {
      std::uint32_t p = base + i * cols + k, d = p + 1, q = p + cols, dq = q + 1;
      m.indices.insert(m.indices.end(), {p, d, q, d, dq, q});
    }
  if (closed) return;
  for (int end = 0; end < 2; ++end) {
    float t = end ? arc : 0.0f;
    // The direction in which the arc advances at t; the start cap faces against it, the end cap
    // along it.
    Vec3 tangent{0, std::sin(t), std::cos(t)};
    Vec3 n = end ? tangent : -tangent;
    std::uint32_t c = AddVertex(m, centre(t), n, {0.5f, 0.5f});
    std::uint32_t ring = std::uint32_t(m.vertices.size());
    for (int k = 0; k <= sides; ++k) {
      float s = 2 * kPi * float(k) / float(sides);
      Vec3 off = radial(t) * std::cos(s) + Vec3{1, 0, 0} * std::sin(s);
      AddVertex(m, centre(t) + off * r, n, {0.5f + 0.5f * std::cos(s), 0.5f + 0.5f * std::sin(s)});
    }
    for (int k = 0; k < sides; ++k) AddOrientedTriangle(m, c, ring + k, ring + k + 1, n);
  }
}

// Uses only x and z of the size, and its triangles face +y alone.
void BuildPlane(MeshData& m, Vec3 size) {
  float x = size.x * 0.5f, z = size.z * 0.5f;
  AddPolygon(m, {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 0});
}

}  // namespace

const char* MeshKindName(MeshKind k) {
  switch (k) {
    case MeshKind::Box: return "Box";
    case MeshKind::Wedge: return "Wedge";
    case MeshKind::Cylinder: return "Cylinder";
    case MeshKind::Sphere: return "Sphere";
    case MeshKind::Capsule: return "Capsule";
    case MeshKind::TorusSegment: return "TorusSegment";
    case MeshKind::Plane: return "Plane";
    case MeshKind::Model: return "Model";
  }
  return "?";
}

// The key holds the raw parameters, before BuildMesh clamps them, so segments 0 and 24 give two
// keys for the same cylinder. %g keeps six significant digits, so sizes that differ beyond those
// share one.
std::string MeshShape::Key() const {
  char buf[160];
  switch (kind) {
    case MeshKind::Box:
    case MeshKind::Wedge:
    case MeshKind::Plane:
      std::snprintf(buf, sizeof buf, "%s %g %g %g", MeshKindName(kind), size.x, size.y, size.z);
      break;
    case MeshKind::Cylinder:
    case MeshKind::Capsule:
      std::snprintf(buf, sizeof buf, "%s %g %g %d", MeshKindName(kind), radius, height, segments);
      break;
    case MeshKind::Sphere:
      std::snprintf(buf, sizeof buf, "%s %g %d", MeshKindName(kind), radius, segments);
      break;
    case MeshKind::TorusSegment:
      std::snprintf(buf, sizeof buf, "%s %g %g %g %d", MeshKindName(kind), radius, tubeRadius, arc, segments);
      break;
    // Built as a string rather than in buf, so a long model path is not cut off.
    case MeshKind::Model: return "Model " + model + "#" + part;
  }
  return buf;
}

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3{};
    return;
  }
  // Starting from a real vertex rather than zero keeps the box from stretching to the origin when
  // the mesh lies away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y), std::min(boundsMin.z, v.position.z)};
    boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y), std::max(boundsMax.z, v.position.z)};
  }
}

MeshData BuildMesh(const MeshShape& s) {
  MeshData m;
  Vec3 size{Positive(s.size.x), Positive(s.size.y), Positive(s.size.z)};
  float r = Positive(s.radius);
  // Zero or less picks the shape's default; 1 and 2 are raised to 3, the fewest sides that enclose
  // a volume.
  auto segs = [&](int def) { return s.segments > 0 ? std::max(3, s.segments) : def; };
  switch (s.kind) {
    case MeshKind::Box: BuildBox(m, size); break;
    case MeshKind::Wedge: BuildWedge(m, size); break;
    case MeshKind::Cylinder: BuildCylinder(m, r, Positive(s.height), segs(24)); break;
    case MeshKind::Sphere: BuildSphere(m, r, segs(24)); break;
    // At least two radii tall, so the caps always fit: height 1 with radius 1 becomes height 2, a
    // sphere.
    case MeshKind::Capsule: BuildCapsule(m, r, std::max(Positive(s.height), 2 * r), segs(24)); break;
    case MeshKind::TorusSegment: {
      float arc = std::isfinite(s.arc) ? std::clamp(s.arc, 1.0f, 360.0f) : 360.0f;
      // By default one segment per started 10 degrees, but at least 4: an arc of 90 gets 9, an arc
      // of 15 gets 4. The tube radius is capped at the ring radius so that the tube does not cross
      // the ring's centre.
      BuildTorusSegment(m, r, std::min(Positive(s.tubeRadius), r), arc, segs(std::max(4, int(std::ceil(arc / 10.0f)))));
      break;
    }
    case MeshKind::Plane: BuildPlane(m, size); break;
    // Nothing is built for a model here; the result is empty, with zero bounds.
    case MeshKind::Model: break;
  }
  m.ComputeBounds();
  return m;
}

}  // namespace kr
