// The navigation mesh of one world, built on Recast/Detour from the static solid colliders
// (on walkableLayers; only those on floorLayers carry it) the first time an agent needs it or when build() is called,
// and the agents that walk on it, moved once per frame after the behaviours.
#pragma once

#include <memory>
#include <vector>

#include "core/Math.h"
#include "core/World.h"

namespace hw {

class NavMeshAgent;

struct NavMeshSettings {
  // Player scale: the capsule stands 3.8 tall; agents are sized alike.
  float agentHeight = 3.8f;
  float agentRadius = 0.6f;
  float agentClimb = 0.5f;
  float maxSlope = 45.0f;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  LayerMask walkableLayers = LayerMask::all();
  // Of those, the colliders whose upward faces may carry the mesh; the rest only stand in
  // the way (walls, furniture, floors kept out such as a safe room's). A scene's
  // NavMeshSurface chooses them instead when it has one.
  LayerMask floorLayers = LayerMask::all();
};

class NavMeshSystem : public WorldSystem {
 public:
  explicit NavMeshSystem(World& world);
  ~NavMeshSystem() override;

  void stage(FrameStage s) override;
  void sceneSwitched() override;

  NavMeshSettings settings;
  // Builds now from the current static colliders; returns whether the mesh has polygons.
  bool build();
  bool built() const;
  void invalidate();
  int polygonCount() const;

  // The nearest point on the mesh within `searchRadius` horizontally (and twice that
  // vertically); false when there is none.
  bool nearestPoint(Vector3 p, Vector3& out, float searchRadius = 2.0f);
  // Corners of the straight path from `from` to the reachable point nearest `to`, starting
  // with `from`'s point on the mesh. False when no path exists.
  bool findPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);

  // For the agents.
  void agentEnabled(NavMeshAgent& a);
  void agentDisabled(NavMeshAgent& a);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hw
