// Meshes built from primitives (course geometry that follows course parameters) or taken from a
// part of a model file (vehicles, scenery, characters; see model.h). Pure CPU data; the renderer
// uploads and shares it.
//
// Conventions: metres; y up; shapes are centred on their bounding box unless stated; triangles
// wind counter-clockwise about their outward normal (right-hand rule in object coordinates).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kr {

enum class MeshKind { Box, Wedge, Cylinder, Sphere, Capsule, TorusSegment, Plane, Model };

// The parameters of a primitive. Each kind reads only some of them:
//   Box           size (x, y, z)
//   Wedge         size; a ramp that rises along +z from the bottom front edge to the top back
//   Cylinder      radius, height (along y), segments around
//   Sphere        radius, segments around (rings = segments / 2)
//   Capsule       radius, height (total, along y; at least 2 * radius), segments around
//   TorusSegment  radius (ring centre to tube centre), tubeRadius, arc (degrees), segments along
//                 the arc; the ring stands in the y-z plane starting at its lowest point and
//                 heading +z, so a partial arc reads as a loop or a curved ramp; open ends are capped
//   Plane         size x by size z at y = 0, facing +y
//   Model         the part named `part` of the model file `model` (a content path to a .glb); the
//                 renderer loads it, BuildMesh gives an empty mesh
struct MeshShape {
  MeshKind kind = MeshKind::Box;
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 2.0f;
  float tubeRadius = 0.25f;
  float arc = 360.0f;
  int segments = 0;  // 0: a default per kind
  std::string model;
  std::string part;

  bool operator==(const MeshShape&) const = default;
  // Stable text form, used as the cache key of the shared GPU mesh.
  std::string Key() const;
};

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit length
  Vec2 uv;      // v grows upward on side faces
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangle list
  Vec3 boundsMin, boundsMax;           // object space

  void ComputeBounds();
  std::size_t TriangleCount() const { return indices.size() / 3; }
};

const char* MeshKindName(MeshKind k);

// Builds the primitive. Degenerate parameters (negative or zero sizes, too few segments) are
// clamped to the smallest shape that still has a volume, so a bad scene value never crashes.
MeshData BuildMesh(const MeshShape& shape);

}  // namespace kr
