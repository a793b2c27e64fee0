// Draws a mesh at its object's placement: a model file, a built-in primitive or a procedural
// mesh, with either a shared material or its own colour, texture and emission.
#pragma once

#include <memory>

#include "core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/RenderMember.h"

namespace hw {

class MeshRenderer : public RenderMember<MeshRenderer> {
 public:
  PrimitiveKind mesh = PrimitiveKind::Box;
  std::shared_ptr<Mesh> customMesh;  // used when mesh is Custom
  // When set, drawn instead of `mesh`, each part with the model's own material (unless
  // `material` is set: then every part uses that).
  std::shared_ptr<Model> model;
  // Whether it throws a shadow from the frame's shadow-casting light.
  bool castShadows = true;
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
