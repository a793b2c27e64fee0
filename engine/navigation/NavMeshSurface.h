// A scene's choice of which floors carry the navigation mesh: the colliders on `floorLayers`
// are walked on, every other static collider only stands in the way. Placed once per scene;
// the navigation system reads it whenever it builds the mesh.
#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace hw {

class NavMeshSurface : public Component {
 public:
  LayerMask floorLayers = LayerMask::all();

  void onEnable() override;
};

}  // namespace hw
