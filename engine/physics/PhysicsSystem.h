// The physics world of one hw::World: a fixed-step simulation on Bullet, the queries of
// Physics.h, and trigger and collision moments delivered after the step.
//
// Stepping: time accumulates and the world advances in fixed steps of 1/60 s (at most
// maxSubSteps per frame). A frame of exactly 1/60 s, as headless runs use, runs exactly one
// step. Before each step and before each query the Bullet objects are brought up to date
// with the placements; after each step dynamic bodies write their placements back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/DebugLines.h"
#include "engine/physics/Physics.h"
#include "core/World.h"

namespace hw {

class Collider;
class RigidBody;
class CharacterCapsule;

class PhysicsSystem : public WorldSystem {
 public:
  static constexpr float fixedStep = 1.0f / 60.0f;

  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  void stage(FrameStage s) override;
  void sceneSwitched() override;

  Vector3 gravity{0, -9.81f, 0};
  int maxSubSteps = 8;
  // Physics steps run since the world began.
  uint64_t stepCount() const;
  // Advances exactly one fixed step now (tests and tools; the frame does this by itself).
  void step();

  // ---- queries (see Physics.h) ----
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers);
  int overlapSphere(Vector3 center, float radius, Collider** buffer, int capacity, LayerMask mask,
                    QueryTriggers triggers);

  // ---- static geometry for the navigation mesh ----
  // Triangles (clockwise seen from the front) of every enabled static solid collider whose
  // object's layer is in `mask`, in world space.
  void collectStaticTriangles(LayerMask mask, std::vector<Vector3>& vertices, std::vector<int>& indices);

  // ---- debug drawing ----
  // Wireframes of the colliders, rays cast since the last call and lines from added sources;
  // empty while physicsDebugDraw is off.
  const DebugLines& debugLines();
  void addDebugSource(std::function<void(DebugLines&)> source);

  // ---- for the physics components ----
  void colliderEnabled(Collider& c);
  void colliderDisabled(Collider& c);
  // A destroyed collider cannot be read later: its pending exits are delivered now.
  void colliderDestroyed(Collider& c);
  void bodyEnabled(RigidBody& b);
  void bodyDisabled(RigidBody& b);
  Vector3 bodyVelocity(const RigidBody& b) const;
  void setBodyVelocity(RigidBody& b, Vector3 v);
  Vector3 moveCapsule(CharacterCapsule& capsule, Vector3 displacement);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace hw
