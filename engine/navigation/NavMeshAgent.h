// An agent walking its object along paths on the navigation mesh.
#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace hw {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           // units per second, may change every frame
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;    // units per second squared
  float stoppingDistance = 0.0f;
  // Off: full speed up to the destination, no slowing down near it.
  bool autoBraking = true;
  bool isStopped = false;

  // Plans a path to the reachable point nearest `target`; false when there is none. Setting
  // the same or a new destination while walking keeps the agent's speed.
  bool setDestination(Vector3 target);
  // True from setDestination until its path exists (paths are planned at once, so this
  // turns false inside the call unless the mesh could not be built).
  bool pathPending() const { return pending_; }
  bool hasPath() const { return !corners_.empty(); }
  // Along the current path from the agent to its end; 0 without a path.
  float remainingDistance() const;
  Vector3 destination() const { return destination_; }
  Vector3 velocity() const { return velocity_; }
  void resetPath();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // One frame of walking (called by the navigation system after the behaviours).
  void step(float dt);

 private:
  bool replan();
  std::vector<Vector3> corners_;  // corners_[0] is where the agent stood when planned
  Vector3 destination_;
  Vector3 velocity_;
  float currentSpeed_ = 0;
  bool pending_ = false;
  bool joined_ = false;
};

}  // namespace hw
