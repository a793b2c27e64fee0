// A rigid body moves its object (and the colliders on it and its children) under gravity,
// forces and contacts. Kinematic bodies follow placement writes instead. Removing the
// component (destroying it) leaves the object where it is, as a plain static collider.
#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace hw {

class PhysicsSystem;

enum class ForceMode { Force, Impulse };

class RigidBody : public Component {
 public:
  float mass = 1.0f;
  bool useGravity = true;
  // Switchable at run time; a body made dynamic starts from rest at the next step.
  bool isKinematic = false;

  // Force: velocity changes by force x step / mass at the next physics step.
  // Impulse: velocity changes by impulse / mass at the next physics step.
  // Dropped on a kinematic body.
  void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
  Vector3 velocity() const;
  void setVelocity(Vector3 v);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsSystem;
  Vector3 pendingForce_;
  Vector3 pendingImpulse_;
  Vector3 velocity_;  // as of the last step, or as written
  bool velocityWritten_ = false;
  PhysicsSystem* system_ = nullptr;
  void* slot_ = nullptr;
};

}  // namespace hw
