/*
 * Groups a large mesh's triangles by grid cell, so that each cell's triangles form one contiguous
 * index range with its own bounds. Within each part it keys the triangles by cell, sorts them,
 * rewrites the indices in place and then cuts a piece wherever the key changes. The index list
 * must be uploaded after this, since the pieces refer to the new order.
 */
#include "engine/render/internal/Clusters.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hw {

std::vector<MeshCluster> clusterTriangles(const std::vector<Vector3>& vertices, std::vector<uint32_t>& indices,
                                          const std::vector<Mesh::Submesh>& parts) {
  std::vector<MeshCluster> out;
  if (vertices.empty() || indices.size() < 3) return out;
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
    hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
  }
  Vector3 extent = hi - lo;
  if (std::fmax(extent.x, std::fmax(extent.y, extent.z)) <= kClusterSide) return out;
  auto cellOf = [&](float v, float base) { return static_cast<int64_t>(std::floor((v - base) / kClusterSide)); };
  std::vector<Mesh::Submesh> ranges = parts;
  if (ranges.empty()) ranges.push_back({0, static_cast<uint32_t>(indices.size()), -1});
  std::vector<uint32_t> order, scratch;
  std::vector<int64_t> keys;
  for (const Mesh::Submesh& part : ranges) {
    // Ranges are clamped to the list; one or two indices left over after the last full triangle
    // stay in place and join no piece.
    uint32_t first = std::min<uint32_t>(part.firstIndex, static_cast<uint32_t>(indices.size()));
    uint32_t end = std::min<uint32_t>(first + part.indexCount, static_cast<uint32_t>(indices.size()));
    uint32_t triangles = (end - first) / 3;
    if (triangles == 0) continue;
    keys.resize(triangles);
    for (uint32_t t = 0; t < triangles; ++t) {
      const uint32_t* tri = &indices[first + 3 * t];
      Vector3 c = (vertices[tri[0]] + vertices[tri[1]] + vertices[tri[2]]) * (1.0f / 3);
      // Packs the cell into one sortable number: cell (1, 2, 3) gives (1 * 4096 + 2) * 4096 + 3 =
      // 16785411.
      keys[t] = (cellOf(c.x, lo.x) * 4096 + cellOf(c.y, lo.y)) * 4096 + cellOf(c.z, lo.z);
    }
    order.resize(triangles);
    std::iota(order.begin(), order.end(), 0u);
    // Stable, so triangles of one cell keep their order from the mesh.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    scratch.assign(indices.begin() + first, indices.begin() + first + 3 * triangles);
    for (uint32_t t = 0; t < triangles; ++t)
      for (int k = 0; k < 3; ++k) indices[first + 3 * t + k] = scratch[3 * order[t] + k];
    // One piece per run of triangles in the same cell, with the bounds of its vertices.
    for (uint32_t t = 0; t < triangles;) {
      uint32_t run = t;
      Vector3 plo = vertices[indices[first + 3 * t]], phi = plo;
      // Keys are still numbered by the old triangle positions, hence the lookup through order,
      // while indices already hold the new ones.
      while (run < triangles && keys[order[run]] == keys[order[t]]) {
        for (int k = 0; k < 3; ++k) {
          const Vector3& v = vertices[indices[first + 3 * run + k]];
          plo = {std::fmin(plo.x, v.x), std::fmin(plo.y, v.y), std::fmin(plo.z, v.z)};
          phi = {std::fmax(phi.x, v.x), std::fmax(phi.y, v.y), std::fmax(phi.z, v.z)};
        }
        ++run;
      }
      // With first = 30, a run from t = 2 up to 5 gives index 36 and count 9. The bounds may reach
      // past the cell, as only the triangles' centres lie in it.
      out.push_back({first + 3 * t, 3 * (run - t), (plo + phi) * 0.5f, phi - plo});
      t = run;
    }
  }
  return out;
}

}  // namespace hw
