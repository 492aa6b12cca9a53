/*
 * Merges meshes into one world-space mesh and works out a good order for merging them.
 * AppendTransformed adds one mesh per call behind what is already there and returns the piece's
 * index range and bounds. SpatialOrder sees only positions and returns indices into its input, so
 * it helps only when the meshes are then appended in that order.
 */
#include "engine/render/static_batch.h"

#include <algorithm>
#include <numeric>

namespace kr {

namespace {

// Room for `extra` more elements, growing by doubling: a batch appends thousands of pieces, and an
// exact reserve per piece would copy the whole merged mesh each time.
template <class T>
void Grow(std::vector<T>& v, std::size_t extra) {
  if (v.size() + extra > v.capacity()) v.reserve(std::max(v.size() + extra, v.capacity() * 2));
}

}  // namespace

BatchRange AppendTransformed(MeshData& merged, const MeshData& mesh, const Mat4& world) {
  const Mat4 nm = NormalMatrix(world);
  const std::uint32_t base = std::uint32_t(merged.vertices.size());
  // Read before anything is appended: an empty batch has no bounds worth keeping, so the first
  // mesh starts the box from its own first vertex instead.
  const bool first = merged.vertices.empty();
  BatchRange r;
  r.firstIndex = std::uint32_t(merged.indices.size());
  r.indexCount = std::uint32_t(mesh.indices.size());
  r.bounds = TransformBounds(mesh.boundsMin, mesh.boundsMax, world);
  Grow(merged.vertices, mesh.vertices.size());
  for (const MeshVertex& v : mesh.vertices) {
    Vec3 p = world.TransformPoint(v.position);
    merged.vertices.push_back({p, nm.TransformVector(v.normal).Normalized(), v.uv});
  }
  Grow(merged.indices, mesh.indices.size());
  // With 100 vertices already merged, a mesh index of 2 becomes 102.
  for (std::uint32_t i : mesh.indices) merged.indices.push_back(base + i);
  // Without new vertices, merged.vertices[base] below would be out of range, and the bounds need
  // no change.
  if (mesh.vertices.empty()) return r;
  Vec3 mn = merged.vertices[base].position, mx = mn;
  if (!first) {
    mn = merged.boundsMin;
    mx = merged.boundsMax;
  }
  for (std::size_t i = base; i < merged.vertices.size(); ++i) {
    Vec3 p = merged.vertices[i].position;
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
  }
  merged.boundsMin = mn;
  merged.boundsMax = mx;
  return r;
}

std::vector<std::size_t> SpatialOrder(const std::vector<Vec3>& centres) {
  std::vector<std::size_t> order(centres.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  if (centres.empty()) return order;
  Vec3 mn = centres[0], mx = centres[0];
  for (Vec3 c : centres) {
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y), std::min(mn.z, c.z)};
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y), std::max(mx.z, c.z)};
  }
  Vec3 ext = mx - mn;
  auto key = [&](std::size_t i) {
    Vec3 c = centres[i];
    // An extent of (40, 5, 90) sorts by z; on a tie x goes before z, and z before y.
    return ext.x >= ext.y && ext.x >= ext.z ? c.x : (ext.z >= ext.y ? c.z : c.y);
  };
  // Stable, so centres with equal keys keep their input order and the result is repeatable.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  return order;
}

}  // namespace kr
