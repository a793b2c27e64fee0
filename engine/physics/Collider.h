// Colliders: the shapes that rays hit, bodies rest on and trigger volumes notice. A collider
// follows its object (moves, re-parenting, activation, destruction) and uses its object's
// layer and world scale. Plain fields take effect at the next physics step.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"

namespace hw {

class RigidBody;
class PhysicsSystem;

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  Vector3 size;
  Vector3 min() const { return center - size * 0.5f; }
  Vector3 max() const { return center + size * 0.5f; }
  bool contains(Vector3 p) const;
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
  // First, so isTrigger sits next to the shape fields of the derived types: the step's look
  // at every collider's configured fields reads one cache line of it where it can.
  friend class PhysicsSystem;
  // Set by the physics system while the collider is part of its world.
  PhysicsSystem* system_ = nullptr;
  void* slot_ = nullptr;

 public:
  // A trigger lets bodies and the player capsule pass and reports trigger moments.
  bool isTrigger = false;

  virtual ColliderShape shape() const = 0;
  // The enabled rigid body this collider moves with (its own object's or the nearest
  // ancestor's), or absent.
  Ref<RigidBody> attachedRigidbody() const;
  // World-space bounding box of the shape as it is now.
  Bounds bounds() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  Collider* asCollider() final { return this; }
};

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::one();

  ColliderShape shape() const override { return ColliderShape::Box; }
  // A box left at its defaults fits the object's mesh bounds when it comes to life (a box
  // added at run time); without a mesh it stays a unit box.
  void awake() override;
};

class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  ColliderShape shape() const override { return ColliderShape::Sphere; }
};

// Upright along the object's y axis: height is the full length, caps included.
class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;
  ColliderShape shape() const override { return ColliderShape::Capsule; }
};

// A static triangle mesh in the object's local space, or a set of boxes. Triangles wind
// clockwise seen from their front (solid) side. On a moving body a triangle mesh acts as its
// convex hull. Call changed() after editing the lists of a live collider.
class MeshCollider : public Collider {
 public:
  struct Box {
    Vector3 center;
    Vector3 size = Vector3::one();
    Vector3 eulerAngles;
  };
  std::vector<Vector3> vertices;
  std::vector<int> indices;  // three per triangle
  std::vector<Box> boxes;    // used instead of triangles when not empty

  ColliderShape shape() const override { return ColliderShape::Mesh; }
  void setTriangles(std::vector<Vector3> v, std::vector<int> i);
  void setBoxes(std::vector<Box> b);
  void changed() { ++revision_; }
  uint64_t revision() const { return revision_; }

 private:
  uint64_t revision_ = 0;
};

}  // namespace hw
