// Inside the navigation facility: building Detour navigation data with Recast.
#pragma once

#include <DetourNavMesh.h>

#include <vector>

#include "engine/navigation/NavMeshSystem.h"

namespace hw::nav_internal {

// Builds a single-tile Detour mesh from world-space triangles (front faces wind clockwise
// seen from above in our left-handed world, which is Recast's counter-clockwise in its
// right-handed one: both give cross(b - a, c - a) pointing up for a floor). Only the first
// `floorTriangles` may be walked on; the others are obstacles. Null when the geometry yields
// no walkable polygons.
dtNavMesh* buildNavMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices, size_t floorTriangles,
                        const NavMeshSettings& s);

}  // namespace hw::nav_internal
