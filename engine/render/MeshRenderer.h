// Draws a mesh at its object's placement: a built-in primitive or a procedural mesh, with
// either a shared material or its own colour, texture and emission.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderMember.h"
#include "core/Component.h"

namespace hw {

class MeshRenderer : public RenderMember<MeshRenderer> {
 public:
  PrimitiveKind mesh = PrimitiveKind::Box;
  std::shared_ptr<Mesh> customMesh;  // used when mesh is Custom
  // When set, the shared material decides; otherwise the fields below do.
  std::shared_ptr<Material> material;
  Color color = Color::white();
  std::shared_ptr<Sprite> texture;
  Color emission = Color::black();
  bool unlit = false;

  // The mesh drawn, or null (Custom with no mesh).
  const Mesh* currentMesh() const;

 private:
};

}  // namespace hw
