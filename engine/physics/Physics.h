// Physics queries: rays, lines and sphere overlaps against the colliders of a world, and the
// contact record that collision moments receive.
#pragma once

#include <limits>
#include <optional>

#include "core/Math.h"

namespace hw {

class World;
class SceneObject;
class Collider;
class RigidBody;

// Whether a query reports trigger colliders.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;  // the collider's own object, not a parent body's
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

// Given to collision moments; the pointers are valid during the moment.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  SceneObject* object = nullptr;   // its object
  RigidBody* rigidbody = nullptr;  // its body, or null
  Vector3 point;
  Vector3 relativeVelocity;
};

namespace Physics {

// What queries do with triggers when they do not choose: hit them.
inline bool queriesHitTriggers = true;
inline constexpr float infinity = std::numeric_limits<float>::infinity();

// The nearest hit. A ray starting inside a collider does not report that collider.
std::optional<RaycastHit> raycast(World& world, const Ray& ray, float maxDistance = infinity,
                                  LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::UseGlobal);
std::optional<RaycastHit> raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance = infinity,
                                  LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::UseGlobal);
// Whether any collider on the mask lies on the segment from a to b.
bool linecast(World& world, Vector3 a, Vector3 b, LayerMask mask = LayerMask::all(),
              QueryTriggers triggers = QueryTriggers::UseGlobal);
// Fills `buffer` with at most `capacity` colliders overlapping the sphere, in creation order;
// returns how many. Allocates nothing once warm.
int overlapSphere(World& world, Vector3 center, float radius, Collider** buffer, int capacity,
                  LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::UseGlobal);
bool checkSphere(World& world, Vector3 center, float radius, LayerMask mask = LayerMask::all(),
                 QueryTriggers triggers = QueryTriggers::UseGlobal);

}  // namespace Physics
}  // namespace hw
