// A large mesh (a whole floor's walls in one) cut into pieces of the world it covers, so
// that each piece is drawn with only the lamps near it and left out when the camera does not
// see it. The pieces are ranges of the uploaded index list, inside each of the mesh's parts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace hw {

struct MeshCluster {
  uint32_t first, count;  // index range
  Vector3 centre, size;   // local bounds of its triangles
};

// The side of a piece, in the mesh's own units; meshes no longer than this on every side stay
// whole.
inline constexpr float kClusterSide = 8.0f;

// Reorders the triangles of `indices` inside each of `parts` (first index, index count; the
// whole list when empty) by the cell of kClusterSide their centre falls in, and returns the
// pieces, in index order. Nothing is reordered (and no pieces are returned) for a small mesh.
std::vector<MeshCluster> clusterTriangles(const std::vector<Vector3>& vertices, std::vector<uint32_t>& indices,
                                          const std::vector<Mesh::Submesh>& parts);

}  // namespace hw
