// The player capsule against a box trigger volume, tested directly instead of through
// Bullet's general convex test: the capsule is a segment grown by its radius and the box its
// core grown by its collision margin, as Bullet's general test sees them.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/BulletWorld.h"

namespace hw::physics_internal {

namespace {

Entry* entryOf(const btCollisionObject* o) { return static_cast<Entry*>(o->getUserPointer()); }

// Signed distance from a point to a box of half extents `h` (negative inside).
float boxDistance(const btVector3& p, const btVector3& h) {
  btVector3 q(std::fabs(p.x()) - h.x(), std::fabs(p.y()) - h.y(), std::fabs(p.z()) - h.z());
  btVector3 out(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
  return out.length() + std::min(std::max(q.x(), std::max(q.y(), q.z())), 0.0f);
}

// The outward normal of the box at its point nearest to `p`.
btVector3 boxNormal(const btVector3& p, const btVector3& h) {
  btVector3 c(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z()));
  btVector3 d = p - c;
  if (d.length2() > 1e-12f) return d.normalized();
  int axis = 0;
  float best = -INFINITY;
  for (int a = 0; a < 3; ++a)
    if (std::fabs(p[a]) - h[a] > best) {
      best = std::fabs(p[a]) - h[a];
      axis = a;
    }
  btVector3 n(0, 0, 0);
  n[axis] = p[axis] < 0 ? -1.0f : 1.0f;
  return n;
}

class CapsuleVolume : public btActivatingCollisionAlgorithm {
 public:
  CapsuleVolume(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                const btCollisionObjectWrapper* b)
      : btActivatingCollisionAlgorithm(ci, a, b) {}
  ~CapsuleVolume() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo&,
                        btManifoldResult* result) override {
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    result->setPersistentManifold(manifold_);
    const bool capsuleFirst = w0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* cw = capsuleFirst ? w0 : w1;
    const btCollisionObjectWrapper* bw = capsuleFirst ? w1 : w0;
    auto* capsule = static_cast<const btCapsuleShape*>(cw->getCollisionShape());
    auto* box = static_cast<const btBoxShape*>(bw->getCollisionShape());
    const btTransform& boxFrame = bw->getWorldTransform();
    const btTransform& ct = cw->getWorldTransform();
    const btVector3 axis = ct.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    // The capsule's segment in the box's space; the distance along it is convex, so a
    // golden-section search finds its nearest point.
    const btVector3 p0 = boxFrame.invXform(ct.getOrigin() - axis), p1 = boxFrame.invXform(ct.getOrigin() + axis);
    const btVector3 h = box->getHalfExtentsWithoutMargin();
    constexpr float kGolden = 0.618033989f;
    float lo = 0, hi = 1;
    float m1 = hi - kGolden * (hi - lo), m2 = lo + kGolden * (hi - lo);
    float f1 = boxDistance(p0.lerp(p1, m1), h), f2 = boxDistance(p0.lerp(p1, m2), h);
    for (int i = 0; i < 32; ++i) {
      if (f1 <= f2) {
        hi = m2;
        m2 = m1;
        f2 = f1;
        m1 = hi - kGolden * (hi - lo);
        f1 = boxDistance(p0.lerp(p1, m1), h);
      } else {
        lo = m1;
        m1 = m2;
        f1 = f2;
        m2 = lo + kGolden * (hi - lo);
        f2 = boxDistance(p0.lerp(p1, m2), h);
      }
    }
    float t = 0.5f * (lo + hi), f = boxDistance(p0.lerp(p1, t), h);
    for (float end : {0.0f, 1.0f})
      if (float fe = boxDistance(p0.lerp(p1, end), h); fe < f) {
        f = fe;
        t = end;
      }
    const btVector3 near = p0.lerp(p1, t);
    const float distance = f - capsule->getRadius() - box->getMargin();
    if (distance < manifold_->getContactBreakingThreshold()) {
      const btVector3 n = boxFrame.getBasis() * boxNormal(near, h);  // from the box to the capsule
      const btVector3 onBox = boxFrame(near) - n * (f - box->getMargin());
      // The normal on the second object points from it to the first.
      if (capsuleFirst)
        result->addContactPoint(n, onBox, distance);
      else
        result->addContactPoint(-n, onBox + n * distance, distance);
    }
    result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& out) override {
    if (manifold_) out.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};

// Only the player capsule against a trigger volume: solid pairs keep Bullet's own test.
class CapsuleVolumeCreate : public btCollisionAlgorithmCreateFunc {
 public:
  explicit CapsuleVolumeCreate(btCollisionAlgorithmCreateFunc* general) : general_(general) {}
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override {
    Entry* ea = entryOf(a->getCollisionObject());
    Entry* eb = entryOf(b->getCollisionObject());
    auto is = [](Entry* e, Entry::Kind k) { return e && e->kind == k; };
    bool volume = (is(ea, Entry::Kind::Capsule) && is(eb, Entry::Kind::Trigger)) ||
                  (is(eb, Entry::Kind::Capsule) && is(ea, Entry::Kind::Trigger));
    if (!volume) return general_->CreateCollisionAlgorithm(ci, a, b);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleVolume));
    return new (mem) CapsuleVolume(ci, a, b);
  }

 private:
  btCollisionAlgorithmCreateFunc* general_;
};

}  // namespace

std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> useCapsuleVolumeTest(btCollisionDispatcher& dispatcher,
                                                                                  btCollisionConfiguration& config) {
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> made;
  for (auto [first, second] : {std::pair{CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
                               std::pair{BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}}) {
    made.push_back(std::make_unique<CapsuleVolumeCreate>(config.getCollisionAlgorithmCreateFunc(first, second)));
    dispatcher.registerCollisionCreateFunc(first, second, made.back().get());
  }
  return made;
}

}  // namespace hw::physics_internal
