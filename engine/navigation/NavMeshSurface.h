// A scene's choice of which floors carry the navigation mesh: the colliders on `floorLayers`
// are walked on, every other static collider only stands in the way. Placed once per scene;
// the mesh is built again with the choice the next time it is needed.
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
