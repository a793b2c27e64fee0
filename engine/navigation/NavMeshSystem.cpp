/*
 * Keeps one Detour mesh and its query object for a world and answers nearest-point and path
 * requests from them. The first request after a clear runs build(), which gathers static
 * triangles, floors before obstacles, and hands them to buildNavMesh. The attempted flag is set
 * even when that fails, so later requests return false cheaply until the mesh is invalidated, the
 * scene switches or build() is called directly. Enabled agents are listed here by serial and
 * stepped in the Navigation stage, where their own steps call back into findPath.
 */
#include "engine/navigation/NavMeshSystem.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/internal/NavMeshBuild.h"
#include "engine/physics/DebugLines.h"
#include "engine/physics/PhysicsSystem.h"

namespace hw {

namespace {
// Size of the polygon buffer for one route; a longer route comes back cut short, and findPath then
// ends it on the last polygon it got.
constexpr int kMaxPolys = 256;
constexpr int kMaxCorners = 64;
}  // namespace

struct NavMeshSystem::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  bool attempted = false;
  std::vector<NavMeshAgent*> agents;  // creation order
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  // Scratch space that each findPath call overwrites, so results are copied out before returning.
  dtPolyRef path[kMaxPolys];
  float corners[kMaxCorners * 3];

  ~Impl() { clear(); }
  // The query points into the mesh, so it goes first. The agent list is left alone: agents stay
  // enrolled while the mesh is dropped and rebuilt.
  void clear() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    attempted = false;
  }
};

NavMeshSystem::NavMeshSystem(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {
  // The mesh is looked up each time lines are drawn, so a rebuilt one shows up without registering
  // again.
  world.system<PhysicsSystem>().addDebugSource([this](DebugLines& out) {
    if (!impl_->mesh) return;
    const dtNavMesh& m = *impl_->mesh;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
      const dtMeshTile* tile = m.getTile(t);
      // Detour hands out unused tile slots too; those have no header.
      if (!tile || !tile->header) continue;
      for (int p = 0; p < tile->header->polyCount; ++p) {
        const dtPoly& poly = tile->polys[p];
        for (int k = 0; k < poly.vertCount; ++k) {
          const float* a = &tile->verts[poly.verts[k] * 3];
          // The modulo closes the outline: with 4 vertices, k = 3 joins vertex 3 back to vertex 0.
          const float* b = &tile->verts[poly.verts[(k + 1) % poly.vertCount] * 3];
          out.push_back({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {0.1f, 0.6f, 1.0f}});
        }
      }
    }
  });
}

// Defined here because unique_ptr needs the complete Impl to delete it.
NavMeshSystem::~NavMeshSystem() = default;

bool NavMeshSystem::build() {
  impl_->clear();
  impl_->attempted = true;
  impl_->vertices.clear();
  impl_->indices.clear();
  // Floors first: the triangles before `floorCount` may be walked on, the rest only block.
  auto& physics = world().system<PhysicsSystem>();
  // The scene's surface, when it has one, chooses the floors.
  LayerMask floorLayers = settings.floorLayers;
  if (Ref<NavMeshSurface> surface = world().findFirst<NavMeshSurface>(); surface && surface->isActiveAndEnabled())
    floorLayers = surface->floorLayers;
  // A layer must be in walkableLayers to count at all. With walkable bits 0111 and floor bits
  // 0101, floors are 0101, obstacles 0010, and the fourth layer is ignored.
  const LayerMask floors(settings.walkableLayers.value & floorLayers.value);
  const LayerMask obstacles(settings.walkableLayers.value & ~floorLayers.value);
  physics.collectStaticTriangles(floors, impl_->vertices, impl_->indices);
  // Must be taken between the two collections: 36 indices so far mean the first 12 triangles are
  // floor.
  const size_t floorCount = impl_->indices.size() / 3;
  physics.collectStaticTriangles(obstacles, impl_->vertices, impl_->indices);
  impl_->mesh = nav_internal::buildNavMesh(impl_->vertices, impl_->indices, floorCount, settings);
  if (!impl_->mesh) return false;
  impl_->query = dtAllocNavMeshQuery();
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, 2048))) {
    impl_->clear();
    // clear() has just reset the flag; without setting it again every request would repeat the
    // failed build.
    impl_->attempted = true;
    return false;
  }
  return true;
}

// Tests the query, since that is what requests need. After a failed build this stays false, which
// keeps an agent's destination pending.
bool NavMeshSystem::built() const { return impl_->query != nullptr; }

// Only drops the mesh; the next nearestPoint or findPath call builds it again from the colliders
// and settings of that moment.
void NavMeshSystem::invalidate() { impl_->clear(); }

int NavMeshSystem::polygonCount() const {
  if (!impl_->mesh) return 0;
  int n = 0;
  const dtNavMesh& m = *impl_->mesh;
  for (int t = 0; t < m.getMaxTiles(); ++t)
    if (const dtMeshTile* tile = m.getTile(t); tile && tile->header) n += tile->header->polyCount;
  return n;
}

void NavMeshSystem::sceneSwitched() { impl_->clear(); }

bool NavMeshSystem::nearestPoint(Vector3 p, Vector3& out, float searchRadius) {
  if (!impl_->attempted) build();
  if (!impl_->query || !p.isFinite()) return false;
  // Half sizes of the search box: the default radius of 2 reaches 2 units to each side and 4 up
  // and down.
  float extents[3] = {searchRadius, searchRadius * 2, searchRadius};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with a zero reference when the box holds no polygon, so both are
  // checked. `out` is left untouched on failure.
  if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, extents, &impl_->filter, &ref, nearest)) || !ref) return false;
  out = {nearest[0], nearest[1], nearest[2]};
  return true;
}

bool NavMeshSystem::findPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
  // Cleared before any early return, so a false result always leaves an empty list and the agent
  // without a path.
  corners.clear();
  if (!impl_->attempted) build();
  if (!impl_->query || !from.isFinite() || !to.isFinite()) return false;
  dtNavMeshQuery& q = *impl_->query;
  float nearExtents[3] = {2, 4, 2};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  q.findNearestPoly(&from.x, nearExtents, &impl_->filter, &startRef, start);
  if (!startRef) return false;
  // A destination off the mesh goes to the nearest point on it, searching wider.
  float farExtents[3] = {20, 40, 20};
  q.findNearestPoly(&to.x, nearExtents, &impl_->filter, &endRef, end);
  if (!endRef) q.findNearestPoly(&to.x, farExtents, &impl_->filter, &endRef, end);
  if (!endRef) return false;
  int npath = 0;
  if (dtStatusFailed(q.findPath(startRef, endRef, start, end, &impl_->filter, impl_->path, &npath, kMaxPolys)) ||
      npath == 0)
    return false;
  // A partial path ends at the reachable point nearest the goal.
  float target[3] = {end[0], end[1], end[2]};
  // `end` lies on a polygon the route never reached, so it is moved onto the last polygon that was
  // reached.
  if (impl_->path[npath - 1] != endRef) q.closestPointOnPoly(impl_->path[npath - 1], end, target, nullptr);
  int ncorners = 0;
  if (dtStatusFailed(q.findStraightPath(start, target, impl_->path, npath, impl_->corners, nullptr, nullptr, &ncorners,
                                        kMaxCorners)))
    return false;
  for (int i = 0; i < ncorners; ++i)
    corners.push_back({impl_->corners[i * 3], impl_->corners[i * 3 + 1], impl_->corners[i * 3 + 2]});
  return !corners.empty();
}

void NavMeshSystem::agentEnabled(NavMeshAgent& a) {
  auto& list = impl_->agents;
  // Inserting by serial puts a re-enabled agent back in its old place: serial 5 goes between 3 and
  // 9, whatever the order of enabling.
  auto at = std::lower_bound(list.begin(), list.end(), a.serial(),
                             [](NavMeshAgent* x, uint64_t serial) { return x->serial() < serial; });
  list.insert(at, &a);
}

void NavMeshSystem::agentDisabled(NavMeshAgent& a) { std::erase(impl_->agents, &a); }

void NavMeshSystem::stage(FrameStage s) {
  if (s != FrameStage::Navigation) return;
  float dt = world().time().deltaTime;
  // Index loop: an agent's step changes no list, but stays safe if one is removed.
  for (size_t i = 0; i < impl_->agents.size(); ++i) {
    NavMeshAgent* a = impl_->agents[i];
    world().guard(*a, Moment::Other, [&] { a->step(dt); });
  }
}

}  // namespace hw
