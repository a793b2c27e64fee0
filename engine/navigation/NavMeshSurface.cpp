#include "engine/navigation/NavMeshSurface.h"

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/navigation/NavMeshSystem.h"

namespace hw {

HW_REGISTER(NavMeshSurface) { HW_FIELD(floorLayers); }

void NavMeshSurface::onEnable() {
  NavMeshSystem& nav = world().system<NavMeshSystem>();
  nav.settings.floorLayers = floorLayers;
  nav.invalidate();
}

}  // namespace hw
