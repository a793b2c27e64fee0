// Connections between engine facilities that must not include each other: made once, here,
// where the game is put together.
#include "engine/physics/Collider.h"
#include "engine/render/Graphics.h"

namespace hw {
namespace {

// A box collider added at run time fits the object's mesh (the renderer knows the meshes).
[[maybe_unused]] const bool linked = [] {
  BoxCollider::localBoundsProvider = [](SceneObject& o, Vector3& center, Vector3& size) {
    return meshLocalBounds(o, center, size);
  };
  return true;
}();

}  // namespace
}  // namespace hw
