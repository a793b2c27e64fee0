// Queries against the physics world: rays, lines and sphere overlaps.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "core/World.h"
#include "engine/physics/internal/BulletWorld.h"

namespace hw {

using namespace physics_internal;

namespace {
// Rays given no limit stop here: far beyond any level, near enough for float
// precision.
constexpr float kFarthestRay = 1.0e5f;

// Objects without an entry, such as the temporary probe of a sphere overlap, have a null user
// pointer, so callers that may meet one check the result.
Entry* entryOf(const btCollisionObject* o) { return static_cast<Entry*>(o->getUserPointer()); }

bool wantTriggers(QueryTriggers t) {
  // The global default is read at each query, so changing it affects the very next one.
  return t == QueryTriggers::UseGlobal ? Physics::queriesHitTriggers : t == QueryTriggers::Collide;
}

// The filter works per collider because one Bullet object can carry pieces from several colliders
// with different layers and trigger flags.
bool visible(Collider* c, LayerMask mask, bool triggers) {
  if (!c || !c->isActiveAndEnabled()) return false;
  if (c->isTrigger && !triggers) return false;
  return mask.contains(c->object().layer());
}

// Holds the best hit so far. m_closestHitFraction starts at 1, the far end of the segment, and
// shrinks with each accepted hit. FastRay writes the same fields, so the exact tests and Bullet's
// mesh test compete under one limit.
struct NearestRay : btCollisionWorld::RayResultCallback {
  btVector3 from, to;
  LayerMask mask;
  bool triggers;
  Collider* collider = nullptr;
  btVector3 normal;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* e = entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!e) return false;
    // Only entries made of triggers can be dropped this early; layers and single colliders are
    // checked once the piece is known.
    if (e->kind == Entry::Kind::Trigger && !triggers) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Entry* e = entryOf(r.m_collisionObject);
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = e->colliderAt(child);
    // Returning the unchanged fraction rejects the hit without shortening the ray, so colliders
    // behind this one can still be found.
    if (!visible(c, mask, triggers)) return m_closestHitFraction;
    // A ray that starts inside a collider does not report it (the camera inside
    // the player).
    if (const Child* piece = e->childAt(child);
        piece && insidePiece(*piece, r.m_collisionObject->getWorldTransform() * e->offset.inverse(), from))
      return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    // A local normal is turned by the rotation only, since translation has no meaning for a
    // direction.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Collects colliders from Bullet's pair test. A mesh can yield several contact points for one
// collider, so the output may hold duplicates until overlap() removes them.
struct SphereContacts : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe;
  LayerMask mask;
  bool triggers;
  std::vector<Collider*>* out;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* e = entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return e && (triggers || e->kind != Entry::Kind::Trigger);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are merely close; a positive distance means the surfaces do
    // not touch yet.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the pair in either order, so the probe is identified first and the
    // piece index is taken from the other side.
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* hit = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Entry* e = entryOf(hit);
    if (!e) return 0;
    Collider* c = e->colliderAt(probeFirst ? index1 : index0);
    if (visible(c, mask, triggers)) out->push_back(c);
    return 0;
  }
};

// Ray against one convex piece in its own space: the entry parameter t in [0,
// tmax] and the normal, or false. Rays from inside were already left out.
bool rayPiece(const Child& piece, const btVector3& o, const btVector3& d, float tmax, float& t, btVector3& n) {
  // For a box these are half sizes. For round pieces x is the radius, and y is the distance from a
  // capsule's middle to each cap center.
  const btVector3& e = piece.extents;
  switch (piece.kind) {
    case ColliderShape::Box: {
      // Slab test: the ray is inside the box while it is between all three pairs of faces. With
      // half size 1, o = (-3, 0, 0) and d = (10, 0, 0), x gives near 0.2 and far 0.4, so t is 0.2
      // and the normal points to -x.
      float t0 = 0, t1 = tmax;
      int axis = -1;
      for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
          // A ray parallel to these faces cannot cross them: it misses if it starts outside the
          // slab, and otherwise the axis sets no limit. This also avoids dividing by zero.
          if (o[a] < -e[a] || o[a] > e[a]) return false;
          continue;
        }
        float inv = 1.0f / d[a];
        float near = (-e[a] - o[a]) * inv, far = (e[a] - o[a]) * inv;
        if (near > far) std::swap(near, far);
        if (near > t0) {
          t0 = near;
          // The last slab entered is the face that is hit, so its axis gives the normal.
          axis = a;
        }
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
      }
      // No face was crossed after the start, as when the origin lies on the surface, so there is
      // no entry to report.
      if (axis < 0) return false;
      t = t0;
      n = btVector3(0, 0, 0);
      n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
      return true;
    }
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
      // A capsule is a swept sphere: test the cylinder, then the nearer cap
      // sphere.
      float r = e.x(), h = piece.kind == ColliderShape::Capsule ? e.y() : 0;
      float best = INFINITY;
      btVector3 bestN;
      // Solves |o + d * t - c| = r and takes the smaller root, the entry point. With r = 1, o - c
      // = (-3, 0, 0) and d = (10, 0, 0): a = 100, b = -30, cc = 8, disc = 100, so t = (30 - 10) /
      // 100 = 0.2. The bound on `best` lets a later cap win only when it is nearer.
      auto sphere = [&](btVector3 c) {
        btVector3 m = o - c;
        float a = d.length2(), b = m.dot(d), cc = m.length2() - r * r;
        float disc = b * b - a * cc;
        if (disc < 0 || a <= 0) return;
        float tt = (-b - std::sqrt(disc)) / a;
        if (tt >= 0 && tt <= tmax && tt < best) {
          best = tt;
          bestN = (o + d * tt - c) / r;
        }
      };
      if (h > 0) {
        float a = d.x() * d.x() + d.z() * d.z();
        // A ray along the capsule's axis cannot enter through the side, so the caps alone decide.
        if (a > 1e-12f) {
          float b = o.x() * d.x() + o.z() * d.z(), cc = o.x() * o.x() + o.z() * o.z() - r * r;
          float disc = b * b - a * cc;
          if (disc >= 0) {
            float tt = (-b - std::sqrt(disc)) / a;
            float y = o.y() + d.y() * tt;
            // The quadratic describes an endless cylinder; only hits between the cap centers
            // belong to the capsule's side.
            if (tt >= 0 && tt <= tmax && y >= -h && y <= h) {
              best = tt;
              bestN = btVector3(o.x() + d.x() * tt, 0, o.z() + d.z() * tt) / r;
            }
          }
        }
      }
      sphere(btVector3(0, h, 0));
      if (h > 0) sphere(btVector3(0, -h, 0));
      // With no hit `best` is still infinite, which fails this comparison even for a large tmax.
      if (!(best <= tmax)) return false;
      t = best;
      n = bestN;
      return true;
    }
    case ColliderShape::Mesh:
      return false;
  }
  return false;
}

// Walks the broadphase along the ray and tests boxes, spheres and capsules
// exactly (much cheaper than Bullet's general convex cast); meshes go through
// Bullet's own ray test.
struct FastRay : btBroadphaseRayCallback {
  // The result and the shrinking limit live here; rayFrom and rayTo repeat the same end points in
  // the form Bullet's mesh test takes.
  NearestRay* nearest;
  btCollisionWorld* world;
  btTransform rayFrom, rayTo;

  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!nearest->needsCollision(obj->getBroadphaseHandle())) return true;
    Entry* e = entryOf(obj);
    if (!e) return true;
    // The pieces' local transforms are relative to the entry's frame, so the offset built into
    // Bullet's object transform is undone first.
    const btTransform frame = obj->getWorldTransform() * e->offset.inverse();
    const btVector3 seg = nearest->to - nearest->from;
    bool meshes = false;
    for (size_t i = 0; i < e->children.size(); ++i) {
      const Child& piece = e->children[i];
      if (piece.kind == ColliderShape::Mesh) {
        meshes = true;
        continue;
      }
      if (!visible(piece.collider, nearest->mask, nearest->triggers)) continue;
      btTransform pw = frame * piece.local;
      btVector3 o = pw.invXform(nearest->from);
      if (insidePiece(piece, frame, nearest->from)) continue;
      // The direction is rotated but not normalized, so t stays a fraction of the whole segment
      // and can be compared between pieces and objects.
      btVector3 d = pw.getBasis().transpose() * seg;
      float t;
      btVector3 n;
      if (rayPiece(piece, o, d, nearest->m_closestHitFraction, t, n) && t < nearest->m_closestHitFraction) {
        nearest->m_closestHitFraction = t;
        nearest->m_collisionObject = obj;
        nearest->collider = piece.collider;
        nearest->normal = pw.getBasis() * n;
      }
    }
    // Bullet's test covers the whole object, so it runs once after the loop rather than per mesh
    // piece. By then the convex hits have already shortened the limit.
    if (meshes)
      btCollisionWorld::rayTestSingle(rayFrom, rayTo, obj, obj->getCollisionShape(), obj->getWorldTransform(),
                                      *nearest);
    return true;
  }
};
// The segment parameter at which it enters `v` (0 when it starts inside), if
// that is no later than `tmax`.
inline __attribute__((always_inline)) bool enters(const btDbvtVolume& v, const btVector3& from,
                                                  const btVector3& inverse, float tmax, float& at) {
  // The same slab test as for boxes, with the division done beforehand. If x runs from 0 to 10,
  // inverse is 0.1 and a volume from 2 to 4 spans 0.2 to 0.4; with a hit already at 0.15 it is
  // rejected.
  float t0 = 0, t1 = tmax;
  for (int a = 0; a < 3; ++a) {
    float lo = (v.Mins()[a] - from[a]) * inverse[a], hi = (v.Maxs()[a] - from[a]) * inverse[a];
    if (lo > hi) std::swap(lo, hi);
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
  }
  at = t0;
  return t0 <= t1;
}

// Walks a broadphase tree along the segment, nearer boxes first, and leaves out
// every box that the segment enters beyond the nearest hit so far: a long ray
// costs what the boxes up to its first hit cost, not the whole tree along it.
void walkTree(const btDbvtNode* root, FastRay& walk, const btVector3& inverse, RayStack& stack) {
  const btVector3& from = walk.nearest->from;
  float at;
  if (!root || !enters(root->volume, from, inverse, walk.nearest->m_closestHitFraction, at)) return;
  stack.clear();
  // Each node is stored with the parameter at which the segment enters it, so it can be judged
  // again when popped.
  stack.push_back({root, at});
  while (!stack.empty()) {
    auto [node, enteredAt] = stack.back();
    stack.pop_back();
    const float tmax = walk.nearest->m_closestHitFraction;
    // A hit found after this node was pushed may now lie in front of it, in which case its whole
    // subtree is skipped.
    if (enteredAt > tmax) continue;
    if (node->isleaf()) {
      walk.process(static_cast<const btBroadphaseProxy*>(node->data));
      continue;
    }
    float t0, t1;
    bool in0 = enters(node->childs[0]->volume, from, inverse, tmax, t0);
    bool in1 = enters(node->childs[1]->volume, from, inverse, tmax, t1);
    // The nearer child goes on top, so it is searched first.
    if (in0 && in1 && t0 < t1) {
      stack.push_back({node->childs[1], t1});
      stack.push_back({node->childs[0], t0});
    } else {
      if (in0) stack.push_back({node->childs[0], t0});
      if (in1) stack.push_back({node->childs[1], t1});
    }
  }
}

}  // namespace

std::optional<RaycastHit> PhysicsSystem::raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
  // Writing the distance test as a negated comparison also rejects NaN. A zero direction has no
  // nearest hit to look for.
  if (!ray.origin.isFinite() || !ray.direction.isFinite() || ray.direction.sqrMagnitude() == 0 || !(maxDistance > 0))
    return std::nullopt;
  impl_->sync(false);
  // An infinite maxDistance becomes the fixed limit here; the fractions below need a segment of
  // finite length.
  float length = std::min(maxDistance, kFarthestRay);
  NearestRay cb;
  cb.from = bt(ray.origin);
  cb.to = bt(ray.origin + ray.direction * length);
  cb.mask = mask;
  cb.triggers = wantTriggers(triggers);
  cb.m_collisionFilterGroup = GAll;
  cb.m_collisionFilterMask = GAll;
  FastRay walk;
  walk.nearest = &cb;
  walk.rayFrom = btTransform(btQuaternion::getIdentity(), cb.from);
  walk.rayTo = btTransform(btQuaternion::getIdentity(), cb.to);
  const btVector3 seg = cb.to - cb.from;
  btVector3 inverse;
  // A zero component gets a huge factor instead of infinity. Inside the slab the limits become
  // hugely negative and positive and restrict nothing; outside, both fall on one side and the
  // volume is rejected. With infinity, an origin exactly on a face would give 0 * infinity, which
  // is NaN.
  for (int a = 0; a < 3; ++a) inverse[a] = seg[a] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / seg[a];
  // The fixed tree first: most hits are there, and they shorten the walk of the
  // moving one.
  walkTree(impl_->broadphase->m_sets[1].m_root, walk, inverse, impl_->rayStack);
  walkTree(impl_->broadphase->m_sets[0].m_root, walk, inverse, impl_->rayStack);
  // The cap bounds the list between two calls of debugLines(), which empties it. A miss is drawn
  // at most 100 long.
  if (physicsDebugDraw && impl_->recentRays.size() < 1024)
    impl_->recentRays.push_back(
        {ray.origin,
         ray.origin + ray.direction * (cb.collider ? cb.m_closestHitFraction * length : std::min(length, 100.0f))});
  if (!cb.collider) return std::nullopt;
  RaycastHit hit;
  hit.collider = cb.collider;
  hit.object = &cb.collider->object();
  // Turns the fraction back into a distance: 0.25 of a length of 40 is 10.
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = ray.origin + ray.direction * hit.distance;
  // A zero normal is passed on as it is, since normalizing it would divide by zero.
  hit.normal = hwv(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
  return hit;
}

namespace {
// Whether a sphere (centre in the piece's space) touches a convex piece as
// Bullet's general convex test sees it: the piece's core grown by its collision
// margin, so a box's edges and corners are rounded by its margin. Meshes are
// left to Bullet.
bool spherePiece(const Child& piece, const btVector3& c, float r) {
  switch (piece.kind) {
    case ColliderShape::Box: {
      auto* box = static_cast<const btBoxShape*>(piece.shape);
      const btVector3 core = box->getHalfExtentsWithoutMargin();
      btVector3 q;
      // The nearest point of the core to the sphere's center; the margin then goes into the reach.
      // With core half size 0.46, margin 0.04 and r = 0.5 the reach is 0.54, so a center at x =
      // 0.9 (0.44 away) touches and one at x = 1.1 (0.64 away) does not.
      for (int a = 0; a < 3; ++a) q[a] = std::clamp(c[a], -core[a], core[a]);
      const float reach = r + box->getMargin();
      return (c - q).length2() <= reach * reach;
    }
    case ColliderShape::Sphere: {
      const float reach = r + piece.extents.x();
      return c.length2() <= reach * reach;
    }
    case ColliderShape::Capsule: {
      // The nearest point on the segment between the cap centers turns the capsule test into a
      // sphere test.
      const float y = std::clamp(c.y(), -piece.extents.y(), piece.extents.y());
      const float reach = r + piece.extents.x();
      return (c - btVector3(0, y, 0)).length2() <= reach * reach;
    }
    case ColliderShape::Mesh:
      return false;
  }
  return false;
}

// The colliders whose bounds the sphere's bounds touch, each tested directly;
// an object with a mesh piece goes through Bullet's own pair test instead.
struct SphereWalk : btBroadphaseAabbCallback {
  SphereContacts* contacts;
  btCollisionWorld* world;
  btVector3 center;
  float radius;

  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (obj == contacts->probe || !contacts->needsCollision(obj->getBroadphaseHandle())) return true;
    Entry* e = entryOf(obj);
    for (const Child& piece : e->children)
      if (piece.kind == ColliderShape::Mesh) {
        // The pair test handles all pieces of the object, convex ones included, so returning right
        // after it keeps them from being tested twice.
        world->contactPairTest(const_cast<btCollisionObject*>(contacts->probe), obj, *contacts);
        return true;
      }
    const btTransform frame = obj->getWorldTransform() * e->offset.inverse();
    for (const Child& piece : e->children) {
      if (!visible(piece.collider, contacts->mask, contacts->triggers)) continue;
      if (spherePiece(piece, (frame * piece.local).invXform(center), radius)) contacts->out->push_back(piece.collider);
    }
    // Returning true keeps the broadphase search going; an overlap query wants every match, not
    // the first.
    return true;
  }
};
}  // namespace

// Leaves its result in overlapScratch, which the next call overwrites, so callers copy what they
// need at once. The broadphase picks candidates by bounds and SphereWalk tests them.
int PhysicsSystem::Impl::overlap(Vector3 center, float radius, LayerMask mask, bool triggers) {
  overlapScratch.clear();
  if (!center.isFinite() || !(radius >= 0)) return 0;
  sync(false);
  // A zero radius is allowed and acts as a tiny sphere, so a point can be queried too.
  const float r = std::max(radius, 1e-4f);
  btSphereShape sphere(r);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
  SphereContacts cb;
  cb.probe = &probe;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.out = &overlapScratch;
  cb.m_collisionFilterGroup = GAll;
  cb.m_collisionFilterMask = GAll;
  SphereWalk walk;
  walk.contacts = &cb;
  walk.world = dynamics.get();
  walk.center = bt(center);
  walk.radius = r;
  btVector3 lo, hi;
  sphere.getAabb(probe.getWorldTransform(), lo, hi);
  broadphase->aabbTest(lo, hi, walk);
  // Sorting by serial makes the order independent of the broadphase tree and puts duplicates next
  // to each other, which std::unique needs.
  std::sort(overlapScratch.begin(), overlapScratch.end(),
            [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
  overlapScratch.erase(std::unique(overlapScratch.begin(), overlapScratch.end()), overlapScratch.end());
  return static_cast<int>(overlapScratch.size());
}

int PhysicsSystem::overlapSphere(Vector3 center, float radius, Collider** buffer, int capacity, LayerMask mask,
                                 QueryTriggers triggers) {
  int n = impl_->overlap(center, radius, mask, wantTriggers(triggers));
  // All matches are gathered and sorted before the cut, so a small buffer receives those with the
  // lowest serials. A negative capacity counts as zero.
  int count = std::min(n, std::max(capacity, 0));
  if (buffer)
    for (int i = 0; i < count; ++i) buffer[i] = impl_->overlapScratch[static_cast<size_t>(i)];
  // Without a buffer the result is 0 even if something overlaps, so passing null cannot be used to
  // count.
  return buffer ? count : 0;
}

namespace Physics {

std::optional<RaycastHit> raycast(World& world, const Ray& ray, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers) {
  return world.system<PhysicsSystem>().raycast(ray, maxDistance, mask, triggers);
}

std::optional<RaycastHit> raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers) {
  return raycast(world, Ray(origin, direction), maxDistance, mask, triggers);
}

bool linecast(World& world, Vector3 a, Vector3 b, LayerMask mask, QueryTriggers triggers) {
  float length = Vector3::distance(a, b);
  // Two equal points give no direction to cast along, so the answer is false even inside a
  // collider.
  if (length <= 0) return false;
  return raycast(world, Ray(a, b - a), length, mask, triggers).has_value();
}

int overlapSphere(World& world, Vector3 center, float radius, Collider** buffer, int capacity, LayerMask mask,
                  QueryTriggers triggers) {
  return world.system<PhysicsSystem>().overlapSphere(center, radius, buffer, capacity, mask, triggers);
}

bool checkSphere(World& world, Vector3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  // One slot is enough to learn whether anything overlaps, but the full overlap is still computed
  // underneath.
  Collider* first = nullptr;
  return world.system<PhysicsSystem>().overlapSphere(center, radius, &first, 1, mask, triggers) > 0;
}

}  // namespace Physics
}  // namespace hw
