#include "engine/render/model.h"

#include <meshoptimizer.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/content_files.h"
#include "engine/render/bounds.h"

namespace kr {

namespace {

// Element `i` of an accessor as `n` floats (positions, normals, uvs are float in every exporter we
// use; normalised integer uvs are read too).
bool ReadFloats(const tinygltf::Model& m, const tinygltf::Accessor& a, std::size_t i, int n, float* out) {
  if (a.bufferView < 0 || a.bufferView >= int(m.bufferViews.size())) return false;
  const tinygltf::BufferView& v = m.bufferViews[std::size_t(a.bufferView)];
  const tinygltf::Buffer& b = m.buffers[std::size_t(v.buffer)];
  const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
  const std::size_t stride = v.byteStride ? v.byteStride : std::size_t(size * n);
  const std::size_t at = v.byteOffset + a.byteOffset + i * stride;
  if (size <= 0 || at + std::size_t(size * n) > b.data.size()) return false;
  const unsigned char* p = b.data.data() + at;
  for (int k = 0; k < n; ++k) {
    switch (a.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&out[k], p + 4 * k, 4); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[k] = float(p[k]) / 255.0f; break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p + 2 * k, 2);
        out[k] = float(s) / 65535.0f;
        break;
      }
      default: return false;
    }
  }
  return true;
}

bool ReadIndex(const tinygltf::Model& m, const tinygltf::Accessor& a, std::size_t i, std::uint32_t& out) {
  if (a.bufferView < 0 || a.bufferView >= int(m.bufferViews.size())) return false;
  const tinygltf::BufferView& v = m.bufferViews[std::size_t(a.bufferView)];
  const tinygltf::Buffer& b = m.buffers[std::size_t(v.buffer)];
  const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
  const std::size_t stride = v.byteStride ? v.byteStride : std::size_t(size);
  const std::size_t at = v.byteOffset + a.byteOffset + i * stride;
  if (size <= 0 || at + std::size_t(size) > b.data.size()) return false;
  const unsigned char* p = b.data.data() + at;
  switch (a.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out = p[0]; return true;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t s;
      std::memcpy(&s, p, 2);
      out = s;
      return true;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out, p, 4); return true;
    default: return false;
  }
}

// Column-major node transform: the matrix if the file gives one, else T * R * S.
Mat4 NodeMatrix(const tinygltf::Node& n) {
  Mat4 r;
  if (n.matrix.size() == 16) {
    for (int i = 0; i < 16; ++i) r.m[i] = float(n.matrix[std::size_t(i)]);
    return r;
  }
  Vec3 t{0, 0, 0}, s{1, 1, 1};
  Quat q;
  if (n.translation.size() == 3) t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
  if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
  if (n.rotation.size() == 4)
    q = Quat{float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])}.Normalized();
  return Mat4::TRS(t, q, s);
}

struct Loader {
  const tinygltf::Model& gltf;
  const std::string& file;
  Model& out;
  std::string& error;
  std::vector<MeshData> meshes;  // beside out.parts, optimised once every node is read

  bool Primitive(const tinygltf::Primitive& p, const Mat4& world, MeshData& mesh, const std::string& node) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return true;  // points and lines are not drawn
    auto attr = [&](const char* name) -> const tinygltf::Accessor* {
      auto it = p.attributes.find(name);
      if (it == p.attributes.end() || it->second < 0 || it->second >= int(gltf.accessors.size())) return nullptr;
      return &gltf.accessors[std::size_t(it->second)];
    };
    const tinygltf::Accessor* pos = attr("POSITION");
    if (!pos) {
      error = file + ": node \"" + node + "\" has a mesh without positions";
      return false;
    }
    const tinygltf::Accessor* nor = attr("NORMAL");
    const tinygltf::Accessor* uv = attr("TEXCOORD_0");
    const Mat4 nm = NormalMatrix(world);
    const std::uint32_t base = std::uint32_t(mesh.vertices.size());
    for (std::size_t i = 0; i < pos->count; ++i) {
      float p3[3], n3[3] = {0, 1, 0}, t2[2] = {0, 0};
      if (!ReadFloats(gltf, *pos, i, 3, p3) || (nor && !ReadFloats(gltf, *nor, i, 3, n3)) ||
          (uv && !ReadFloats(gltf, *uv, i, 2, t2))) {
        error = file + ": node \"" + node + "\" has a vertex attribute outside its buffer";
        return false;
      }
      Vec3 wp = world.TransformPoint({p3[0], p3[1], p3[2]});
      Vec3 wn = nm.TransformVector({n3[0], n3[1], n3[2]}).Normalized();
      // glTF is right-handed; mirroring x makes it ours. The file's v runs downward.
      mesh.vertices.push_back({{-wp.x, wp.y, wp.z}, {-wn.x, wn.y, wn.z}, {t2[0], 1.0f - t2[1]}});
    }
    std::vector<std::uint32_t> tri;
    if (p.indices >= 0 && p.indices < int(gltf.accessors.size())) {
      const tinygltf::Accessor& ia = gltf.accessors[std::size_t(p.indices)];
      tri.resize(ia.count);
      for (std::size_t i = 0; i < ia.count; ++i)
        if (!ReadIndex(gltf, ia, i, tri[i]) || tri[i] >= pos->count) {
          error = file + ": node \"" + node + "\" has an index outside its vertices";
          return false;
        }
    } else {
      tri.resize(pos->count);
      for (std::size_t i = 0; i < tri.size(); ++i) tri[i] = std::uint32_t(i);
    }
    // The mirror turned every winding; swapping two corners turns it back.
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3)
      mesh.indices.insert(mesh.indices.end(), {base + tri[i], base + tri[i + 2], base + tri[i + 1]});
    return true;
  }

  bool Node(int index, const Mat4& parent, int depth) {
    if (index < 0 || index >= int(gltf.nodes.size()) || depth > 64) {
      error = file + ": a node reference is out of range or the node tree loops";
      return false;
    }
    const tinygltf::Node& n = gltf.nodes[std::size_t(index)];
    const Mat4 world = parent * NodeMatrix(n);
    if (n.mesh >= 0 && n.mesh < int(gltf.meshes.size())) {
      ModelPart part;
      part.name = n.name.empty() ? gltf.meshes[std::size_t(n.mesh)].name : n.name;
      MeshData mesh;
      for (const tinygltf::Primitive& p : gltf.meshes[std::size_t(n.mesh)].primitives)
        if (!Primitive(p, world, mesh, part.name)) return false;
      out.parts.push_back(std::move(part));
      meshes.push_back(std::move(mesh));
    }
    for (int c : n.children)
      if (!Node(c, world, depth + 1)) return false;
    return true;
  }

  // The parts are independent, so they are optimised side by side: simplifying a vehicle's parts
  // one after another was most of the menu's load in a window.
  void OptimiseParts() {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i; (i = next++) < meshes.size();) Optimise(meshes[i], out.parts[i]);
    };
    if (meshes.empty()) return;
    const std::size_t helpers = std::min<std::size_t>(meshes.size(), std::max(1u, std::thread::hardware_concurrency())) - 1;
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    meshes.clear();
  }

  // Welds duplicate vertices, orders triangles for the post-transform cache and vertices for fetch,
  // then simplifies the part to the coarser levels, each of which keeps only the vertices its
  // triangles use (static batches copy every vertex of the level they merge).
  static void Optimise(MeshData& mesh, ModelPart& part) {
    const std::size_t ic = mesh.indices.size(), vc = mesh.vertices.size();
    if (ic >= 3 && vc > 0) {
      std::vector<unsigned int> remap(vc);
      std::size_t unique = meshopt_generateVertexRemap(remap.data(), mesh.indices.data(), ic, mesh.vertices.data(), vc,
                                                       sizeof(MeshVertex));
      std::vector<MeshVertex> verts(unique);
      meshopt_remapVertexBuffer(verts.data(), mesh.vertices.data(), vc, sizeof(MeshVertex), remap.data());
      meshopt_remapIndexBuffer(mesh.indices.data(), mesh.indices.data(), ic, remap.data());
      meshopt_optimizeVertexCache(mesh.indices.data(), mesh.indices.data(), ic, unique);
      meshopt_optimizeVertexFetch(verts.data(), mesh.indices.data(), ic, verts.data(), unique, sizeof(MeshVertex));
      mesh.vertices = std::move(verts);
    }
    mesh.ComputeBounds();
    part.lods.push_back(mesh);
    std::size_t target = ic;
    for (int l = 1; l < kModelLodCount; ++l) {
      target = std::max<std::size_t>(target / 2 / 3 * 3, 3);
      MeshData lod = mesh;
      const MeshData& prev = part.lods.back();
      if (prev.indices.size() > 3) {
        lod.indices.resize(prev.indices.size());
        float err = 0;
        std::size_t n = meshopt_simplify(lod.indices.data(), prev.indices.data(), prev.indices.size(),
                                         &mesh.vertices[0].position.x, mesh.vertices.size(), sizeof(MeshVertex), target,
                                         0.05f, 0, &err);
        // Hard creases of a low-poly model stop the plain simplifier early; the sloppy one keeps
        // going at the cost of small holes, which are not seen at the distances a coarse level is used.
        if (n > target + target / 2) {
          n = meshopt_simplifySloppy(lod.indices.data(), prev.indices.data(), prev.indices.size(),
                                     &mesh.vertices[0].position.x, mesh.vertices.size(), sizeof(MeshVertex), target,
                                     0.05f, &err);
        }
        if (n >= 3) {
          lod.indices.resize(n);
          meshopt_optimizeVertexCache(lod.indices.data(), lod.indices.data(), n, lod.vertices.size());
        } else {
          lod.indices = prev.indices;
        }
      }
      part.lods.push_back(std::move(lod));
    }
    // The coarser levels were simplified against the full level's vertices; the bounds stay the
    // full level's, so every level of a part is culled and picked alike.
    for (std::size_t l = 1; l < part.lods.size(); ++l) {
      MeshData& lod = part.lods[l];
      std::vector<MeshVertex> used(lod.vertices.size());
      std::size_t n = meshopt_optimizeVertexFetch(used.data(), lod.indices.data(), lod.indices.size(), lod.vertices.data(),
                                                  lod.vertices.size(), sizeof(MeshVertex));
      lod.vertices.assign(used.begin(), used.begin() + std::ptrdiff_t(n));
      lod.indices.shrink_to_fit();  // sized for the level it was simplified from
    }
  }
};

}  // namespace

const ModelPart* Model::Find(std::string_view name) const {
  for (const ModelPart& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

bool LoadModel(const std::string& file, Model& out, std::string& error) {
  std::string bytes;
  if (!ReadDiskFile(file, bytes, error)) {
    out = Model{};
    error = file + ": not a readable glTF binary model (cannot open the file)";
    return false;
  }
  return LoadModelFromBytes(bytes, file, out, error);
}

bool LoadModelFromBytes(const std::string& bytes, const std::string& file, Model& out, std::string& error) {
  out = Model{};
  tinygltf::TinyGLTF reader;
  // Textures are content PNGs named by materials, never images embedded in a model.
  reader.SetImageLoader(
      [](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; },
      nullptr);
  tinygltf::Model gltf;
  std::string err, warn;
  if (!reader.LoadBinaryFromMemory(&gltf, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   unsigned(bytes.size()))) {
    error = file + ": not a readable glTF binary model" + (err.empty() ? std::string() : " (" + err + ")");
    return false;
  }
  Loader l{gltf, file, out, error};
  std::vector<int> roots;
  if (!gltf.scenes.empty()) {
    const int s = gltf.defaultScene >= 0 && gltf.defaultScene < int(gltf.scenes.size()) ? gltf.defaultScene : 0;
    roots = gltf.scenes[std::size_t(s)].nodes;
  } else {
    for (int i = 0; i < int(gltf.nodes.size()); ++i) roots.push_back(i);
  }
  const Mat4 identity;
  for (int r : roots)
    if (!l.Node(r, identity, 0)) return false;
  l.OptimiseParts();
  if (out.parts.empty()) {
    error = file + ": the model has no mesh";
    return false;
  }
  return true;
}

}  // namespace kr
