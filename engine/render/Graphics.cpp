/*
 * Forwards the free functions to the render system of the world passed in, so that gameplay code
 * need not include the renderer's own header.
 */
#include "engine/render/Graphics.h"

#include "core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace hw {

RenderSettings& renderSettings(World& world) { return world.system<RenderSystem>().settings; }
void setQualityLevel(World& world, int level) { world.system<RenderSystem>().setQualityLevel(level); }
int qualityLevel(World& world) { return world.system<RenderSystem>().qualityLevel(); }
int maxLightsPerObject(World& world) { return world.system<RenderSystem>().maxLightsPerObject(); }
int screenWidth(World& world) { return world.system<RenderSystem>().screenWidth(); }
int screenHeight(World& world) { return world.system<RenderSystem>().screenHeight(); }

// The outputs are left alone on a false return, which also covers a renderer whose mesh is missing
// or still empty.
bool meshLocalBounds(SceneObject& object, Vector3& center, Vector3& size) {
  auto renderer = object.getComponent<MeshRenderer>();
  if (!renderer) return false;
  const Mesh* mesh = renderer->currentMesh();
  if (!mesh || mesh->empty()) return false;
  mesh->bounds(center, size);
  return true;
}

}  // namespace hw
