// Models: meshes made by the art scripts (tools/art) and stored as glTF 2.0 binary files (.glb)
// under content/models. A model is a set of named parts, one per node of the file that carries a
// mesh; a MeshRenderer draws one part with one material, so a part that must spin (a wheel) or
// take another colour (paint, glass) is a node of its own in the file.
//
// Loading converts the file's right-handed axes to ours (x mirrored, windings turned back), bakes
// every node transform into its part, reorders triangles for the vertex cache and builds coarser
// levels of detail. Pure CPU data; the renderer uploads and shares it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace kr {

struct ModelPart {
  std::string name;            // the node's name in the file
  std::vector<MeshData> lods;  // [0] full detail, then ever fewer triangles; never empty
};

struct Model {
  std::vector<ModelPart> parts;  // in file order
  const ModelPart* Find(std::string_view name) const;  // null when there is none of that name
};

// Levels of detail per part: full, about half and about a quarter of the triangles.
constexpr int kModelLodCount = 3;

// Reads the .glb at `file` (a file-system path). False with `error` naming the file and what is
// wrong (unreadable, not glTF, a mesh without positions, no mesh at all).
bool LoadModel(const std::string& file, Model& out, std::string& error);
// The same from the file's bytes (content read through the content files); `name` names it.
bool LoadModelFromBytes(const std::string& bytes, const std::string& name, Model& out, std::string& error);

}  // namespace kr
