/*
 * Picks the mesh a renderer draws and registers the component with the fields listed here.
 */
#include "engine/render/MeshRenderer.h"

#include "core/FieldCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/render/internal/Membership.h"

namespace hw {

HW_ENUM(PrimitiveKind, "Box", "Plane", "Quad", "Sphere", "Cylinder", "Capsule", "Custom")

const Mesh* MeshRenderer::currentMesh() const {
  // A set model wins even when its mesh is null: the result is then null, not the primitive.
  if (model) return model->mesh.get();
  if (mesh == PrimitiveKind::Custom) return customMesh.get();
  return Mesh::primitive(mesh).get();
}

template class RenderMember<MeshRenderer>;

HW_REGISTER(MeshRenderer) {
  HW_FIELD(mesh);
  HW_FIELD(model);
  HW_FIELD(castShadows);
  HW_FIELD(material);
  HW_FIELD(color);
  HW_FIELD(texture);
  HW_FIELD(emission);
  HW_FIELD(unlit);
}

}  // namespace hw
