#include "engine/navigation/NavMeshSurface.h"

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/navigation/NavMeshSystem.h"

namespace hw {

HW_REGISTER(NavMeshSurface) { HW_FIELD(floorLayers); }

// A mesh built before the surface came to life is built again with its choice.
void NavMeshSurface::onEnable() { world().system<NavMeshSystem>().invalidate(); }

}  // namespace hw
