/*
 * Checks LoadModel in two ways. A one-triangle .glb built in code has known numbers, so axes,
 * winding, uvs and bounds can be compared exactly, and broken or mesh-less files must be refused
 * with a telling message. The content directory is then read as it stands: its .glb files must
 * satisfy structural rules, and the JSON that names model parts must name ones that load and
 * exist.
 */
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/model.h"

namespace kr {
namespace {

namespace fs = std::filesystem;
// The trailing slash matters, since directory names and model paths are appended to this directly.
const std::string kContent = std::string(KR_SOURCE_DIR) + "/content/";

// The prefix keeps these files apart from others in the shared temp directory. The missing-file
// case relies on no test writing the name it asks for.
fs::path TempFile(const char* name) { return fs::temp_directory_path() / (std::string("kr_model_test_") + name); }

// A .glb with one node "Plate" translated by (1, 2, 3) and holding one triangle in the file's
// right-handed axes, facing +z (counter-clockwise seen from +z), with uvs.
fs::path WriteTriangleFile() {
  // glTF links its pieces by index: scene to node to mesh to accessor to buffer view to buffer.
  // The single buffer holds 36 bytes of positions, 36 of normals and 24 of uvs, so the blocks
  // start at 0, 36 and 72.
  tinygltf::Model m;
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float nor[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  // The 0.25 is deliberately off centre: flipped it becomes 0.75, so a loader that leaves v alone
  // is caught.
  const float uv[6] = {0, 0, 1, 0, 0, 0.25f};
  tinygltf::Buffer b;
  b.data.resize(sizeof pos + sizeof nor + sizeof uv);
  std::memcpy(b.data.data(), pos, sizeof pos);
  std::memcpy(b.data.data() + sizeof pos, nor, sizeof nor);
  std::memcpy(b.data.data() + sizeof pos + sizeof nor, uv, sizeof uv);
  m.buffers.push_back(b);
  // Appends a buffer view and the accessor that reads it, then returns the accessor's index for
  // the primitive's attribute table.
  auto view = [&](std::size_t offset, std::size_t length, int comps) {
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = offset;
    v.byteLength = length;
    m.bufferViews.push_back(v);
    tinygltf::Accessor a;
    a.bufferView = int(m.bufferViews.size()) - 1;
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.count = 3;
    a.type = comps == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC2;
    // glTF requires min and max on the position accessor. Normals are VEC3 too, so positions are
    // recognised by being the first accessor made, and their call must stay first.
    if (comps == 3 && m.accessors.empty()) {
      a.minValues = {0, 0, 0};
      a.maxValues = {1, 1, 0};
    }
    m.accessors.push_back(a);
    return int(m.accessors.size()) - 1;
  };
  // No index accessor is set, so the vertices form the triangle in stored order, yet the loaded
  // mesh is still expected to have three indices.
  tinygltf::Primitive p;
  p.attributes["POSITION"] = view(0, sizeof pos, 3);
  p.attributes["NORMAL"] = view(sizeof pos, sizeof nor, 3);
  p.attributes["TEXCOORD_0"] = view(sizeof pos + sizeof nor, sizeof uv, 2);
  p.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh mesh;
  mesh.primitives.push_back(p);
  m.meshes.push_back(mesh);
  tinygltf::Node n;
  n.name = "Plate";
  n.mesh = 0;
  n.translation = {1, 2, 3};
  m.nodes.push_back(n);
  tinygltf::Scene s;
  s.nodes = {0};
  m.scenes.push_back(s);
  m.defaultScene = 0;
  m.asset.version = "2.0";
  fs::path file = TempFile("triangle.glb");
  tinygltf::TinyGLTF w;
  // The flags embed images and buffers, turn pretty printing off and choose the binary container.
  // EXPECT is used because ASSERT cannot return from a function that yields a value.
  EXPECT_TRUE(w.WriteGltfSceneToFile(&m, file.string(), true, true, false, true));
  return file;
}

bool Near(Vec3 a, Vec3 b) { return (a - b).Length() < 1e-5f; }

TEST(Model, FileAxesBecomeOursWithNodeTransformAndWindingKept) {
  Model m;
  std::string err;
  ASSERT_TRUE(LoadModel(WriteTriangleFile().string(), m, err)) << err;
  const ModelPart* p = m.Find("Plate");
  ASSERT_NE(p, nullptr);
  // Part names are matched case-sensitively.
  EXPECT_EQ(m.Find("plate"), nullptr);
  const MeshData& d = p->lods[0];
  ASSERT_EQ(d.indices.size(), 3u);
  // A set makes the comparison independent of the order in which the loader stores vertices.
  std::set<std::tuple<float, float, float>> corners;
  for (const MeshVertex& v : d.vertices) {
    corners.insert({v.position.x, v.position.y, v.position.z});
    EXPECT_TRUE(Near(v.normal, {0, 0, 1}));  // z is kept, so the face still points +z
  }
  // Translated by (1, 2, 3), then x mirrored.
  EXPECT_EQ(corners, (std::set<std::tuple<float, float, float>>{{-1, 2, 3}, {-2, 2, 3}, {-1, 3, 3}}));
  Vec3 a = d.vertices[d.indices[0]].position, b = d.vertices[d.indices[1]].position, c = d.vertices[d.indices[2]].position;
  // Mirroring x alone reverses the winding. With the file's order kept, b - a = (-1, 0, 0) and c -
  // a = (0, 1, 0), whose cross product has z = -1, so the loader has to swap the order to pass.
  EXPECT_GT(Dot(Cross(b - a, c - a), Vec3{0, 0, 1}), 0) << "counter-clockwise about the normal, as our primitives";
  for (const MeshVertex& v : d.vertices)
    if (Near(v.position, {-1, 3, 3})) {
      EXPECT_FLOAT_EQ(v.uv.y, 0.75f);  // the file's v runs downward
    }
  // Bounds must be taken after mirroring: x from 1 to 2 becomes -2 to -1, so the old maximum
  // supplies the new minimum.
  EXPECT_TRUE(Near(d.boundsMin, {-2, 2, 3}) && Near(d.boundsMax, {-1, 3, 3}));
}

TEST(Model, BadFilesAreRefusedNamingTheFile) {
  fs::path garbage = TempFile("garbage.glb");
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadModel reads it.
  std::ofstream(garbage) << "glTF but not really";
  // A valid file without any mesh.
  tinygltf::Model empty;
  empty.asset.version = "2.0";
  empty.nodes.emplace_back().name = "Empty";
  empty.scenes.emplace_back().nodes = {0};
  fs::path noMesh = TempFile("no_mesh.glb");
  tinygltf::TinyGLTF w;
  ASSERT_TRUE(w.WriteGltfSceneToFile(&empty, noMesh.string(), true, true, false, true));
  struct Case {
    fs::path file;
    const char* says;
  } cases[] = {{TempFile("missing.glb"), "not a readable"}, {garbage, "not a readable"}, {noMesh, "no mesh"}};
  // A failed load must name the path, give the reason and leave the model without parts.
  for (const Case& c : cases) {
    Model m;
    std::string err;
    EXPECT_FALSE(LoadModel(c.file.string(), m, err)) << c.file;
    EXPECT_NE(err.find(c.file.string()), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_TRUE(m.parts.empty());
  }
}

// Every model the content names: each part is a closed index list over its vertices, every
// vertex of a level is used by its triangles, every coarser level has at most the triangles of the
// one before, and wheels turn about their centre.
TEST(Model, ShippedModelsAreWellFormed) {
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(kContent + "models")) {
    if (e.path().extension() != ".glb") continue;
    ++files;
    Model m;
    std::string err;
    // ASSERT ends the whole test, so files after the first one that fails to load are not
    // examined.
    ASSERT_TRUE(LoadModel(e.path().string(), m, err)) << err;
    for (const ModelPart& p : m.parts) {
      SCOPED_TRACE(e.path().string() + " " + p.name);
      ASSERT_EQ(p.lods.size(), std::size_t(kModelLodCount));
      EXPECT_GT(p.lods[0].TriangleCount(), 0u);
      for (std::size_t l = 0; l < p.lods.size(); ++l) {
        const MeshData& d = p.lods[l];
        EXPECT_EQ(d.indices.size() % 3, 0u);
        std::vector<bool> used(d.vertices.size());
        for (std::uint32_t i : d.indices) {
          // This must stop the test before the next line, which would otherwise write outside the
          // vector.
          ASSERT_LT(i, d.vertices.size());
          used[i] = true;
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "level " << l << " carries unused vertices";
        // Level 0 has no finer level to compare with, and l - 1 would wrap around.
        if (l > 0) {
          EXPECT_LE(d.TriangleCount(), p.lods[l - 1].TriangleCount());
        }
      }
      if (p.name == "Wheel") {
        const MeshData& d = p.lods[0];
        // The middle of the bounds is the part's offset from its own origin. A height range of
        // -0.30 to 0.36 gives 0.03, which is over the limit.
        Vec3 mid = (d.boundsMin + d.boundsMax) * 0.5f;
        EXPECT_LT(mid.Length(), 0.02f) << "a wheel part is centred on its axle";
        EXPECT_LT(d.boundsMax.x - d.boundsMin.x, d.boundsMax.y - d.boundsMin.y) << "the axle runs along x";
      }
    }
  }
  // Without this, a directory holding no .glb files would pass with nothing checked.
  EXPECT_GT(files, 0);
}

// Every renderer in the scenes and templates that draws a model part names a file that loads
// and a part it has, so a typo shows here rather than as a missing car.
TEST(Model, EveryModelPartTheContentNamesExists) {
  std::map<std::string, Model> loaded;
  // A std::function lets the lambda call itself by name. It visits nested objects and arrays depth
  // first, and goes on into the children of an object that already matched.
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j, const std::string& file) {
    if (j.is_object()) {
      if (j.value("mesh", "") == "Model") {
        std::string model = j.value("model", ""), part = j.value("part", "");
        SCOPED_TRACE(file + ": " + model + " part " + part);
        auto it = loaded.find(model);
        // Each model is loaded once and cached by its path. A failed load is cached as well, so
        // its error is reported a single time.
        if (it == loaded.end()) {
          std::string err;
          Model m;
          EXPECT_TRUE(LoadModel(kContent + model, m, err)) << err;
          it = loaded.emplace(model, std::move(m)).first;
        }
        EXPECT_NE(it->second.Find(part), nullptr);
      }
      for (const auto& [k, v] : j.items()) walk(v, file);
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v, file);
    }
  };
  for (const char* dir : {"scenes", "templates", "levels"}) {
    // Iterating a directory that does not exist would throw, so an absent one is skipped.
    if (!fs::exists(kContent + dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(kContent + dir)) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      // The last two arguments make malformed JSON throw, which fails the test, and allow comments
      // in the content files.
      nlohmann::json j = nlohmann::json::parse(in, nullptr, true, true);
      walk(j, e.path().string());
    }
  }
}

}  // namespace
}  // namespace kr
