// A model file (glTF 2.0, .glb or .gltf under content/models/) as one mesh: every node's
// primitives placed by the node hierarchy, in the engine's left-handed space, grouped into
// one part (submesh) per material. A mesh renderer whose `model` is set draws it.
//
// Read: positions, normals (computed when missing), the first texture coordinates, tangents
// (computed when a normal map needs them), COLOR_0 (multiplies the base colour: the baked
// occlusion), and per material the base colour and its texture, the normal map, the
// occlusion map, roughness (a roughness texture's mean green), metalness and
// KHR_materials_specular as the highlight's strength, emission with its texture and
// KHR_materials_emissive_strength, KHR_materials_unlit, BLEND (see-through) and doubleSided.
// Fallbacks, each said once as a diagnostic naming the file: MASK is drawn opaque, other
// texture coordinate sets read the first, skins and morph targets stay in their rest pose,
// and extensions the file does not require are ignored.
// Errors (AssetError naming the file; nothing is loaded): a missing or malformed file, a
// missing or undecodable texture, a required extension, a primitive that is not triangles.
#pragma once

#include <memory>
#include <vector>

#include "core/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hw {

class Model : public Asset {
 public:
  std::shared_ptr<Mesh> mesh;
  // By the submeshes' material index.
  std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace hw
