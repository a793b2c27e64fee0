#include "engine/render/MeshRenderer.h"

#include "engine/render/Sprite.h"
#include "engine/render/internal/Membership.h"
#include "core/FieldCodecs.h"

namespace hw {

HW_ENUM(PrimitiveKind, "Box", "Plane", "Quad", "Sphere", "Cylinder", "Capsule", "Custom")

const Mesh* MeshRenderer::currentMesh() const {
  if (mesh == PrimitiveKind::Custom) return customMesh.get();
  return Mesh::primitive(mesh).get();
}

template class RenderMember<MeshRenderer>;

HW_REGISTER(MeshRenderer) {
  t.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
  t.field("color", &MeshRenderer::color).field("texture", &MeshRenderer::texture);
  t.field("emission", &MeshRenderer::emission).field("unlit", &MeshRenderer::unlit);
}

}  // namespace hw
