// The player capsule: an upright capsule moved by displacements with collide-and-slide
// against solid colliders (triggers let it pass), climbing small steps. It counts as a body
// for trigger volumes, so volumes notice the player.
#pragma once

#include "engine/physics/Collider.h"

namespace hw {

class CharacterCapsule : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  // Full height, caps included. Changing it keeps the feet where they are.
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
  float skinWidth = 0.02f;

  ColliderShape shape() const override { return ColliderShape::Capsule; }

  // Moves by `displacement`, sliding along what it hits. Returns the distance actually moved.
  Vector3 move(Vector3 displacement);
  // Whether the last move touched ground (a surface within the slope limit) below.
  bool isGrounded() const { return grounded_; }
  Vector3 velocity() const { return velocity_; }

 private:
  friend class PhysicsSystem;
  bool grounded_ = false;
  Vector3 velocity_;
  float appliedHeight_ = -1;  // the height the feet were last kept for
};

}  // namespace hw
