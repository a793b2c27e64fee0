/*
 * Turns level triangles into a Detour navigation mesh by way of Recast's voxel stages: solid
 * heightfield, compact heightfield, regions, contours, polygons and height detail, each fed by the
 * one before. configFor converts the agent's sizes into cells for these stages, and detourMeshOf
 * packs the result into a single tile. A failing stage returns null, and the owning pointers free
 * whatever was made so far. The caller owns the returned mesh and frees it with dtFreeNavMesh.
 */
#include "engine/navigation/internal/NavMeshBuild.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Log.h"

namespace hw::nav_internal {

namespace {
static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as a float array");

template <class T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freed<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freed<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freed<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freed<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freed<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// One nonzero bit is enough, as the default filter accepts any flag and excludes none.
constexpr unsigned short kWalkFlag = 1;

// Recast's settings for the agent, in cells; the bounds and the grid come from the level.
rcConfig configFor(const NavMeshSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so the grid never lets through an agent that
  // would not fit. The defaults give 38 cells of height, 5 of climb and 3 of radius; a radius of
  // 0.5 would also give 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas count cells: at the default cell size of 0.2, isolated patches under 64 cells (2.56
  // square units) are dropped, and regions under 400 cells (16 square units) are merged into
  // neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Six is the most vertices Detour accepts in a polygon.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  return cfg;
}

// Packs Recast's polygons and their detail into one Detour tile, the whole navigation mesh.
dtNavMesh* detourMeshOf(rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, const NavMeshSettings& s,
                        const rcConfig& cfg) {
  // Detour's default query filter takes only polygons with a flag set.
  for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  dtNavMeshCreateParams params{};
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  // Detour wants these three in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  // Polygon vertices are stored as whole cells from this corner, so bounds, cs and ch must be the
  // ones the mesh was built with.
  rcVcopy(params.bmin, pmesh.bmin);
  rcVcopy(params.bmax, pmesh.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    diagnostic("navigation mesh: too many vertices or polygons for one tile");
    return nullptr;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh takes over `data` only when init succeeds, so a failure has to
  // free both here.
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    return nullptr;
  }
  return mesh;
}

}  // namespace

dtNavMesh* buildNavMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices, size_t floorTriangles,
                        const NavMeshSettings& s) {
  if (vertices.empty() || indices.size() < 3) return nullptr;
  // False turns off Recast's own logging and timing.
  rcContext ctx(false);
  const float* verts = &vertices.front().x;
  const int nv = static_cast<int>(vertices.size());
  const int nt = static_cast<int>(indices.size() / 3);

  rcConfig cfg = configFor(s);
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is widened first, since 50,000 x 50,000 cells would overflow an int. At the
  // default cell size the limit is a square level about 1,260 units a side.
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 40'000'000) {
    diagnostic("navigation mesh: the level's bounds give an unusable grid of " + std::to_string(cfg.width) + " x " +
               std::to_string(cfg.height) + " cells");
    return nullptr;
  }

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return nullptr;
  // Zero is Recast's unwalkable area. Marking raises only the leading floor triangles within the
  // slope limit, so obstacles and steep floors keep zero.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  const int floors = static_cast<int>(std::min(floorTriangles, static_cast<size_t>(nt)));
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, indices.data(), floors, areas.data());
  // All triangles are rasterized, not just floors, so that obstacles take up space in the grid.
  if (!rcRasterizeTriangles(&ctx, verts, nv, indices.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    return nullptr;
  // This runs first because it makes low obstacles within climbing height of a walkable span
  // walkable; the next two filters then take away ledges and spots without headroom, including any
  // just added.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
  // The compact field replaces the solid one, which is freed early to keep peak memory down.
  solid.reset();
  // Shrinks the floor by the agent's radius, so a path for its centre keeps the body clear of
  // walls.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
  // rcBuildRegions grows its regions from this distance field, so it has to come first.
  if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
  Detail dmesh(rcAllocPolyMeshDetail());
  // Takes surface heights back from the compact heightfield, which is why that one is kept until
  // here.
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return nullptr;
  // Recast can succeed with no polygons, for example when every floor is too steep. Detour would
  // refuse such a mesh, and the message about too many polygons would be logged.
  if (pmesh->npolys == 0) return nullptr;

  return detourMeshOf(*pmesh, *dmesh, s, cfg);
}

}  // namespace hw::nav_internal
