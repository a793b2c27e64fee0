// Inside the physics facility only: the Bullet objects behind the colliders and bodies, and
// the bookkeeping that keeps them in step with the scene.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/SceneObject.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace hw::physics_internal {

// Collision groups: Bullet pairs two objects only when each one's mask holds the other's
// group. The masks encode which pairs can ever raise moments or push each other.
enum Group : int {
  GStatic = 1,        // solid, no body
  GDynamic = 2,       // solid, on a dynamic body
  GKinematic = 4,     // solid, on a kinematic body
  GTrigger = 8,       // trigger, no body
  GTriggerBody = 16,  // trigger on a body
  GCapsule = 32,      // the player capsule
  GSolid = GStatic | GDynamic | GKinematic,
  GAll = 63,
};
int maskFor(int group);

inline btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 hwv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion hwq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// What a collider's Bullet shape was built from; a difference means rebuild.
struct ShapeKey {
  std::array<float, 12> values{};
  uint64_t revision = 0;
  int kind = -1;
  bool trigger = false;
  bool operator==(const ShapeKey&) const = default;
};
// The concrete collider type, found once, so the per-step look at the configured fields
// needs no cast search.
enum class ShapeTag : uint8_t { Box, Sphere, Capsule, Character, Mesh, Other };
ShapeTag shapeTagOf(Collider& c);
ShapeKey shapeKeyOf(Collider& c);
// The same for a collider whose tag is known (its slot's).
ShapeKey shapeKeyOf(Collider& c, ShapeTag tag);
// Whether the configured fields still match `key` (the scale is followed with the placement).
bool shapeFieldsMatch(Collider& c, ShapeTag tag, const ShapeKey& key);

// The bytes of a collider's shape fields as the shape was built from them: the step compares
// them with the collider's own for every collider, so it is a plain memory compare.
struct ColliderSlot;
struct FieldWatch {
  const unsigned char* at = nullptr;  // the first shape field (center), or null: compare keys
  uint64_t seen[3]{};                 // the first 16 bytes and the last 8 (overlapping when shorter)
  uint32_t bytes = 0;                 // 16 to 24
  int32_t trigger = 0;                // the trigger flag's place from `at` (just before it)
  bool seenTrigger = false;
  ColliderSlot* slot = nullptr;

  void take(Collider& c, ShapeTag tag);
  static void read(const unsigned char* at, unsigned bytes, uint64_t out[3]) {
    std::memcpy(&out[0], at, 8);
    std::memcpy(&out[1], at + 8, 8);
    std::memcpy(&out[2], at + bytes - 8, 8);
  }
  bool same() const {
    uint64_t now[3];
    read(at, bytes, now);
    return ((now[0] ^ seen[0]) | (now[1] ^ seen[1]) | (now[2] ^ seen[2])) == 0 &&
           *reinterpret_cast<const bool*>(at + trigger) == seenTrigger;
  }
};

// One convex or concave piece of a collider, in its collision object's space.
struct Child {
  Collider* collider = nullptr;
  ColliderShape kind = ColliderShape::Box;
  btTransform local;  // piece to collision object
  btVector3 extents;  // box half extents; sphere (r); capsule (r, half cylinder)
  btCollisionShape* shape = nullptr;
};

struct BodySlot;

// One Bullet collision object: a static or trigger collider of its own, a body with its
// solid colliders, or the player capsule.
struct Entry {
  enum class Kind { Static, Trigger, Body, Capsule } kind = Kind::Static;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
  std::unique_ptr<btCompoundShape> compound;  // when more than one piece
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::vector<std::vector<btScalar>> meshVertices;
  std::vector<std::vector<int>> meshIndices;
  std::vector<Child> children;
  Collider* collider = nullptr;  // own-entry kinds
  BodySlot* body = nullptr;      // Body kind, or the body a trigger rides with
  int group = GStatic;
  bool inWorld = false;
  // A collider that does not move by itself is only a broadphase proxy: Bullet's per-step
  // walks over its collision objects (bounds, islands, kinematic state) never see it.
  bool proxyOnly = false;
  // Collision object = frame x offset; offset is the single piece's own placement, identity
  // for a compound.
  btTransform offset = btTransform::getIdentity();

  Collider* colliderAt(int childIndex) const {
    if (children.empty()) return collider;
    if (!compound || childIndex < 0 || childIndex >= static_cast<int>(children.size()))
      return children.front().collider;
    return children[static_cast<size_t>(childIndex)].collider;
  }
  const Child* childAt(int childIndex) const {
    if (children.empty()) return nullptr;
    if (!compound || childIndex < 0 || childIndex >= static_cast<int>(children.size())) return &children.front();
    return &children[static_cast<size_t>(childIndex)];
  }
};

// Appends the pieces of `c` to `e`: objectToFrame places the collider's object in the
// collision object's frame, scale is its world scale. Bodies take convex pieces only.
void addPieces(Entry& e, Collider& c, const btTransform& objectToFrame, Vector3 scale, bool convexOnly);
// Makes the root shape from the pieces: the single piece itself, or a compound.
btCollisionShape* finishShape(Entry& e);
// Whether a world point lies inside a convex piece (rays that start inside ignore it).
bool insidePiece(const Child& piece, const btTransform& objectWorld, const btVector3& point);
// Triangles of a collider in world space, clockwise seen from outside.
void worldTriangles(Collider& c, std::vector<Vector3>& vertices, std::vector<int>& indices);
btTransform worldFrame(const Placement& p);
// Puts the direct test of the player capsule against box volumes in `dispatcher`; the
// returned functions must outlive its pairs.
std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> useCapsuleVolumeTest(btCollisionDispatcher& dispatcher,
                                                                                  btCollisionConfiguration& config);

inline btRigidBody* rigidOf(const Entry& e) { return e.object ? btRigidBody::upcast(e.object.get()) : nullptr; }

struct ColliderSlot {
  Collider* collider = nullptr;
  uint64_t serial = 0;
  std::unique_ptr<Entry> own;  // static, trigger or capsule entry
  BodySlot* body = nullptr;    // the body it is attached to (solid or trigger)
  bool inBody = false;         // a piece of body->entry
  ShapeKey key;
  ShapeTag tag = ShapeTag::Other;
  size_t watch = 0;  // its FieldWatch in the system's list
  uint64_t version = 0;
};

struct BodySlot {
  RigidBody* body = nullptr;
  uint64_t serial = 0;
  Entry entry;
  std::vector<ColliderSlot*> colliders;  // solid pieces, creation order
  bool kinematic = false;
  bool useGravity = true;
  float mass = 1;
  bool rebuild = true;
  uint64_t version = 0;
};

struct PairKey {
  uint64_t a, b;
  auto operator<=>(const PairKey&) const = default;
};

struct PairState {
  PairKey key;
  Ref<Collider> a, b;
  bool trigger = false;
  uint64_t seen = 0;  // the step that last found them touching
};

// The ray walk's boxes still to search, with the segment parameter where the ray enters each.
using RayStack = std::vector<std::pair<const btDbvtNode*, float>>;

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct Delivery {
  EventKind kind;
  Ref<Collider> receiver, other;
  Ref<SceneObject> receiverObject, otherObject;  // taken while both were alive
  Ref<RigidBody> otherBody;
  bool receiverIsVolume;
  uint64_t receiverSerial, otherSerial;
  uint64_t sequence;  // the step, so earlier steps deliver first
  Vector3 point, relativeVelocity;
  size_t queued = 0;  // position in the queue: the last tie-break
};

}  // namespace hw::physics_internal

namespace hw {

struct PhysicsSystem::Impl {
  explicit Impl(World& w);
  ~Impl();

  World& world;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> createFuncs;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  std::vector<std::unique_ptr<physics_internal::ColliderSlot>> colliders;  // creation order
  std::vector<std::unique_ptr<physics_internal::BodySlot>> bodies;         // creation order
  bool attachmentsDirty = false;

  // Touching pairs sorted by key: a flat list, so a new pair allocates nothing once the list
  // has grown to the most pairs seen.
  std::vector<physics_internal::PairState> pairs;
  std::vector<physics_internal::Delivery> deliveries;
  std::vector<physics_internal::Delivery> delivering;
  uint64_t steps = 0;
  double accumulator = 0;

  // Objects with colliders or bodies (or their ancestors) written since the last sync.
  std::vector<SceneObject*> moved;

  // Static proxies go straight to the broadphase's fixed tree (settle); past this many
  // between two syncs, the tree is built once at the sync instead (rebuildFixedTree).
  static constexpr uint64_t kSettledOneByOne = 32;
  uint64_t settledSinceSync = 0;
  uint64_t standIns = 0;
  bool fixedTreeStale = false;

  // One per collider, side by side, so the step's look at every collider's shape fields
  // reads one list and one line of each collider.
  std::vector<physics_internal::FieldWatch> watches;
  std::vector<physics_internal::ColliderSlot*> reshaped;
  std::vector<Collider*> overlapScratch;
  physics_internal::RayStack rayStack;
  DebugLines lines;
  std::vector<std::pair<Vector3, Vector3>> recentRays;
  std::vector<std::function<void(DebugLines&)>> debugSources;

  // sync
  void sync(bool forStep);
  void followMoved(SceneObject& o);
  void colliderMoved(physics_internal::ColliderSlot& s);
  void shapeChanged(physics_internal::ColliderSlot& s, const physics_internal::ShapeKey& key);
  void takeKey(physics_internal::ColliderSlot& s, const physics_internal::ShapeKey& key);
  void pollShapes();
  void resolveAttachment(physics_internal::ColliderSlot& s);
  physics_internal::BodySlot* bodyFor(Collider& c);
  void detach(physics_internal::ColliderSlot& s);
  void attach(physics_internal::ColliderSlot& s, physics_internal::BodySlot* body);
  void buildOwnEntry(physics_internal::ColliderSlot& s);
  void rebuildBody(physics_internal::BodySlot& b);
  void placeOwnEntry(physics_internal::ColliderSlot& s);
  void placeBody(physics_internal::BodySlot& b);
  void addToWorld(physics_internal::Entry& e);
  void settle(btBroadphaseProxy* proxy);
  void rebuildFixedTree();
  void removeFromWorld(physics_internal::Entry& e);
  physics_internal::ColliderSlot* slotOf(Collider& c) const;
  physics_internal::BodySlot* slotOf(RigidBody& b) const;

  // step
  void stepOnce();
  void gatherContacts();
  void breakPairsOf(Collider& c);
  void touch(Collider& c0, Collider& c1, bool trigger, const btManifoldPoint& pt, const physics_internal::Entry& e0,
             const physics_internal::Entry& e1);
  void queue(physics_internal::EventKind kind, const physics_internal::PairState& p, Vector3 point, Vector3 relVel);
  void deliver();
  void deliverNow(physics_internal::Delivery& d);
  void deliverNowFor(Collider& c);

  // queries
  int overlap(Vector3 center, float radius, LayerMask mask, bool triggers);
};

}  // namespace hw
