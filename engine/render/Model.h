// A model file (glTF 2.0, .glb or .gltf under content/models/) as one mesh: every node's
// primitives placed by the node hierarchy, in the engine's left-handed space, grouped into
// one part (submesh) per material. A mesh renderer whose `model` is set draws it.
//
// One node alone: "models/door.glb#Leaf" is the node Leaf and its children, in the node's
// own space (x mirrored like the rest), so the object drawing it stands on the node's
// pivot: a leaf turns on its hinge, a drawer slides from its closed place. A scene builds a
// model's moving parts as child objects placed at their nodes' positions (`nodes`, or
// tools/models/README.md) and draws the fixed parts by their own nodes ("#Frame"). An
// unknown node name, a name used twice, or a node with no triangles refuses the file.
//
// Read: positions, normals (computed when missing), the first texture coordinates, tangents
// (computed when a normal map needs them), COLOR_0 (multiplies the base colour: the baked
// occlusion), and per material the base colour and its texture, the normal map, the
// occlusion map, roughness (a roughness texture's mean green), metalness and
// KHR_materials_specular as the highlight's strength, emission with its texture and
// KHR_materials_emissive_strength, KHR_materials_unlit, BLEND (see-through) and doubleSided.
// Pictures beside the file are loaded as shared sprites (one copy for every model naming
// them). The file and its buffers are read bounded (file_limits::model).
// Fallbacks, each said once as a diagnostic naming the file: MASK is drawn opaque, other
// texture coordinate sets read the first, skins and morph targets stay in their rest pose,
// and extensions the file does not require are ignored.
// Errors (AssetError naming the file; nothing is loaded): a missing, unreadable (a folder,
// FIFO, device, over the limit) or malformed file, a missing or undecodable texture, a
// required extension, a primitive that is not triangles, an accessor or index that reads
// past its buffer or its vertices. All are found at load, though the mesh's lists are made
// only when first drawn or read (its parts and bounds are known before); the nodes asked of
// one file one after another are read from one parse of it.
#pragma once

#include <memory>
#include <string>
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
  // Every node of the file's scene, parents before children: its name, its index in the
  // file, its parent's slot here (-1 for a root) and its pivot relative to the model's
  // origin in the engine's space (a marker's place, a moving part's hinge).
  struct Node {
    std::string name;
    int index;
    int parent;
    Vector3 position;
  };
  std::vector<Node> nodes;
  const Node* node(const std::string& name) const {
    for (const Node& n : nodes)
      if (n.name == name) return &n;
    return nullptr;
  }
};

}  // namespace hw
