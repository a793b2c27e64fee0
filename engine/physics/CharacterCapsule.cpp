// The player capsule's collide-and-slide: convex sweeps against solid colliders, a step up
// before the horizontal slide and back down after it, and a push out of anything that moved
// into the capsule since the last move.
#include "engine/physics/CharacterCapsule.h"

#include <algorithm>
#include <cmath>

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/physics/internal/BulletWorld.h"

namespace hw {

using namespace physics_internal;

HW_REGISTER(CharacterCapsule) {
  t.base<Collider>();
  HW_FIELD(center);
  HW_FIELD(radius);
  HW_FIELD(height);
  HW_FIELD(stepOffset);
  HW_FIELD(slopeLimit);
  HW_FIELD(skinWidth);
}

Vector3 CharacterCapsule::move(Vector3 displacement) {
  if (!isActiveAndEnabled()) return {};
  return world().system<PhysicsSystem>().moveCapsule(*this, displacement);
}

namespace {

Entry* entryOf(const btCollisionObject* o) { return static_cast<Entry*>(o->getUserPointer()); }

struct SweepHit {
  float fraction = 1;
  btVector3 normal{0, 1, 0};
  bool hit = false;
};

// The distance from `q` to the box of half extents `e` rounded by `round` (negative inside),
// and the outward normal there.
float roundedBoxDistance(const btVector3& q, const btVector3& e, float round, btVector3& n) {
  const btVector3 c(std::clamp(q.x(), -e.x(), e.x()), std::clamp(q.y(), -e.y(), e.y()),
                    std::clamp(q.z(), -e.z(), e.z()));
  const btVector3 v = q - c;
  if (const float len = v.length(); len > 0) {
    n = v / len;
    return len - round;
  }
  int axis = 0;  // inside the core: out through the nearest face
  float nearest = -INFINITY;
  for (int a = 0; a < 3; ++a)
    if (std::fabs(q[a]) - e[a] > nearest) {
      nearest = std::fabs(q[a]) - e[a];
      axis = a;
    }
  n.setValue(0, 0, 0);
  n[axis] = q[axis] < 0 ? -1.0f : 1.0f;
  return nearest - round;
}

// Bullet's continuous convex cast of the upright capsule against a box turned about y alone,
// step for step (advance by distance over closing speed until the shapes are within a
// millimetre), with the distance computed directly instead of by the general convex search:
// the capsule's segment against the box's core grown by its margin is the segment's centre
// against the core stretched by half the segment, rounded by the capsule's radius and the
// margin. False when the pair is not of that kind.
bool castUprightCapsuleOnBox(const btCapsuleShape& capsule, const btVector3& from, const btVector3& move,
                             const btCollisionObject& o, float& fraction, btVector3& normal, bool& hit) {
  if (o.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE || capsule.getUpAxis() != 1) return false;
  const btTransform& t = o.getWorldTransform();
  const btMatrix3x3& b = t.getBasis();
  if (!(b[1][1] == 1 && b[0][1] == 0 && b[2][1] == 0 && b[1][0] == 0 && b[1][2] == 0)) return false;
  const auto& box = *static_cast<const btBoxShape*>(o.getCollisionShape());
  const btVector3 e = box.getHalfExtentsWithoutMargin() + btVector3(0, capsule.getHalfHeight(), 0);
  const float round = capsule.getRadius() + box.getMargin();
  const btVector3 q = t.invXform(from), d = b.transpose() * move;
  hit = false;
  if (d.length() == 0) return true;
  btVector3 n;
  float dist = roundedBoxDistance(q, e, round, n), lambda = 0, last = 0;
  if (-d.dot(n) <= SIMD_EPSILON) return true;  // leaving or sliding along it
  for (int i = 0; dist > 0.001f; ++i) {
    const float closing = -d.dot(n);
    if (closing <= SIMD_EPSILON) return true;
    lambda += dist / closing;
    if (lambda > 1 || lambda < 0 || lambda <= last || i >= 64) return true;
    last = lambda;
    dist = roundedBoxDistance(q + d * lambda, e, round, n);
  }
  hit = true;
  fraction = lambda;
  normal = b * n;
  return true;
}

// The nearest solid surface the capsule would meet, ignoring surfaces it is leaving.
struct SolidSweep : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* self;
  const btCapsuleShape* capsule = nullptr;  // set when the capsule is one
  btVector3 from, move;
  btVector3 direction;
  SweepHit best;

  // Boxes turned about y are cast against here, as Bullet would; everything else is left to
  // Bullet's general cast.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    Entry* e = entryOf(o);
    if (!e || (proxy->m_collisionFilterGroup & GSolid) == 0) return false;
    float fraction = 1;
    btVector3 normal;
    bool hit = false;
    if (!capsule || !castUprightCapsuleOnBox(*capsule, from, move, *o, fraction, normal, hit)) return true;
    // What Bullet does with its cast's result (objectQuerySingle).
    if (hit && normal.length2() > 0.0001f && fraction < m_closestHitFraction) {
      btCollisionWorld::LocalConvexResult r(o, nullptr, normal.normalized(), from + move * fraction, fraction);
      const_cast<SolidSweep*>(this)->addSingleResult(r, true);  // Bullet asks this from a const callback
    }
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;  // touching or moving away
    if (r.m_hitFraction < best.fraction) {
      best.fraction = r.m_hitFraction;
      best.normal = n;
      best.hit = true;
      m_closestHitFraction = r.m_hitFraction;
    }
    return m_closestHitFraction;
  }
};

struct Penetrations : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  btVector3 push{0, 0, 0};
  float deepest = 0;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<btCollisionObject*>(proxy->m_clientObject) != self && (proxy->m_collisionFilterGroup & GSolid);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = cp.getDistance();
    if (d >= 0) return 0;
    // Normal on B points from B to A: push the capsule along it when it is A.
    btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    push += n * (-d);
    deepest = std::max(deepest, -d);
    return 0;
  }
};

btTransform placedAt(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

// One move's collide-and-slide in Bullet's space: where the capsule is so far, and whether
// it has met walkable ground on the way.
class CapsuleMove {
 public:
  CapsuleMove(btCollisionWorld& world, btCollisionObject& self, btConvexShape& shape, btVector3 start, float skin,
              float cosLimit)
      : world_(world), self_(self), shape_(shape), skin_(skin), cosLimit_(cosLimit), pos(start) {}

  // Pushes the capsule out of whatever moved into it since the last move.
  void recover() {
    for (int i = 0; i < 4; ++i) {
      self_.setWorldTransform(placedAt(pos));
      Penetrations cb;
      cb.self = &self_;
      cb.m_collisionFilterGroup = GCapsule;
      cb.m_collisionFilterMask = GSolid;
      world_.contactTest(&self_, cb);
      if (cb.deepest < 1e-4f) break;
      btVector3 push = cb.push;
      if (push.length() > cb.deepest) push = push.normalized() * cb.deepest;
      pos += push;
    }
  }

  // Slides along what it meets; walls stay walls (steep normals are flattened) on level moves.
  void slide(btVector3 remaining, bool level) {
    for (int i = 0; i < 4; ++i) {
      float dist = remaining.length();
      if (dist < 1e-6f) break;
      btVector3 dir = remaining / dist;
      SweepHit h = sweep(pos, pos + remaining);
      if (!h.hit) {
        pos += remaining;
        break;
      }
      blocked = true;
      float travel = std::max(0.0f, h.fraction * dist - skin_);
      pos += dir * travel;
      btVector3 n = h.normal;
      if (n.y() > cosLimit_ && dir.y() < 0) grounded = true;
      if (level && n.y() <= cosLimit_) {
        n.setY(0);
        if (n.length2() < 1e-8f) break;
        n.normalize();
      }
      remaining -= dir * travel;
      remaining -= n * remaining.dot(n);
      if (level) remaining.setY(0);
    }
  }

  // The plain level slide, and (when `stepUp` > 0) a try that steps up, slides and steps
  // back down: the step wins only if it lands on walkable ground and gets further.
  void walk(const btVector3& level, float stepUp) {
    const btVector3 from = pos;
    blocked = false;
    slide(level, true);
    // Nothing in the way: stepping up cannot get further than the whole move, so the three
    // sweeps of the try are spared (open floor, most of every walk).
    if (!(stepUp > 0) || !blocked) return;
    const btVector3 plain = pos;
    const bool plainGrounded = grounded;
    pos = from;
    SweepHit up = sweep(pos, pos + btVector3(0, stepUp, 0));
    float rise = std::max(0.0f, (up.hit ? up.fraction * stepUp - skin_ : stepUp));
    pos.setY(pos.y() + rise);
    slide(level, true);
    SweepHit down = sweep(pos, pos - btVector3(0, rise + skin_, 0));
    float drop = down.hit ? std::max(0.0f, down.fraction * (rise + skin_) - skin_) : rise;
    pos.setY(pos.y() - drop);
    auto progress = [&](const btVector3& q) { return (q - from).dot(level.normalized()); };
    bool landed = down.hit && down.normal.y() > cosLimit_;
    if (landed && progress(pos) > progress(plain) + 1e-4f) {
      grounded = true;
    } else {
      pos = plain;
      grounded = plainGrounded;
    }
  }

 private:
  SweepHit sweep(const btVector3& from, const btVector3& to) const {
    SolidSweep cb;
    cb.self = &self_;
    if (shape_.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) cb.capsule = static_cast<const btCapsuleShape*>(&shape_);
    cb.from = from;
    cb.move = to - from;
    cb.direction = (to - from).normalized();
    cb.m_collisionFilterGroup = GCapsule;
    cb.m_collisionFilterMask = GSolid;
    world_.convexSweepTest(&shape_, placedAt(from), placedAt(to), cb, 0);
    return cb.best;
  }

  btCollisionWorld& world_;
  btCollisionObject& self_;
  btConvexShape& shape_;
  const float skin_, cosLimit_;

 public:
  btVector3 pos;
  bool grounded = false;
  bool blocked = false;  // a slide since walk() began met a surface
};

}  // namespace

Vector3 PhysicsSystem::moveCapsule(CharacterCapsule& k, Vector3 displacement) {
  Impl& im = *impl_;
  Placement& p = k.placement();
  // A new height keeps the feet where they are; the height at the first move is the start.
  if (k.appliedHeight_ < 0) k.appliedHeight_ = k.height;
  if (k.height != k.appliedHeight_) {
    float sy = std::fabs(p.lossyScale().y);
    p.setPosition(p.position() + Vector3::up() * ((k.height - k.appliedHeight_) * 0.5f * sy));
    k.appliedHeight_ = k.height;
  }
  im.sync(false);
  ColliderSlot* slot = im.slotOf(k);
  if (!slot) return {};
  // The shape follows field changes at once: the walk may crouch and move in one frame.
  if (ShapeKey key = shapeKeyOf(k, slot->tag); !(key == slot->key)) {
    im.takeKey(*slot, key);
    im.buildOwnEntry(*slot);
  }
  if (!slot->own || !slot->own->object || slot->own->children.empty()) return {};
  Entry& e = *slot->own;
  btCollisionObject* self = e.object.get();
  const Vector3 start = p.position();
  const btVector3 origin = (worldFrame(p) * e.offset).getOrigin();
  const float cosLimit = std::cos(std::clamp(k.slopeLimit, 0.0f, 89.0f) * mathf::Deg2Rad);
  CapsuleMove m(*im.dynamics, *self, *static_cast<btConvexShape*>(e.children.front().shape), origin,
                std::max(k.skinWidth, 1e-3f), cosLimit);

  m.recover();
  btVector3 d = bt(displacement);
  btVector3 level(d.x(), 0, d.z());
  // Only a capsule standing on the ground steps up.
  if (level.length2() > 1e-12f)
    m.walk(level, k.grounded_ ? std::max(k.stepOffset, 0.0f) * std::fabs(p.lossyScale().y) : 0);
  if (std::fabs(d.y()) > 0)
    m.slide(btVector3(0, d.y(), 0), false);
  else if (level.length2() <= 1e-12f)
    m.grounded = k.grounded_;

  btVector3 moved = m.pos - origin;
  k.grounded_ = m.grounded;
  float dt = world().time().deltaTime;
  k.velocity_ = dt > 0 ? hwv(moved) / dt : Vector3::zero();
  p.setPosition(start + hwv(moved));
  self->setWorldTransform(placedAt(m.pos));
  if (e.inWorld) im.dynamics->updateSingleAabb(self);
  slot->version = p.version();
  return hwv(moved);
}

}  // namespace hw
