// Trigger and collision contacts: gathered from Bullet's contact manifolds after each step,
// counted per pair of colliders, and delivered to behaviours after the physics stage.
#include <algorithm>

#include "core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/BulletWorld.h"

namespace hw {

using namespace physics_internal;

namespace {
// Two solid colliders closer than this touch (Bullet keeps resting bodies a hair apart).
constexpr float kTouchDistance = 0.005f;

Entry* entryOf(const btCollisionObject* o) { return static_cast<Entry*>(o->getUserPointer()); }

bool dynamicBody(const Entry& e) { return e.kind == Entry::Kind::Body && e.body && !e.body->kinematic; }
bool bodyLike(const Entry& e) { return e.body != nullptr || e.kind == Entry::Kind::Capsule; }

Vector3 velocityOf(const Entry& e) {
  if (auto* rb = rigidOf(e)) return hwv(rb->getLinearVelocity());
  // Only the player capsule makes an entry of this kind.
  if (e.kind == Entry::Kind::Capsule && e.collider) return static_cast<CharacterCapsule*>(e.collider)->velocity();
  return {};
}
}  // namespace

void PhysicsSystem::Impl::queue(EventKind kind, const PairState& p, Vector3 point, Vector3 relVel) {
  Collider* a = p.a.get();
  Collider* b = p.b.get();
  if (!a || !b) return;
  auto objectOf = [](Collider* c) { return c->alive() ? Ref<SceneObject>(&c->object()) : Ref<SceneObject>(); };
  auto bodyOf = [](Collider* c) { return c->alive() ? c->attachedRigidbody() : Ref<RigidBody>(); };
  Ref<SceneObject> oa = objectOf(a), ob = objectOf(b);
  Ref<RigidBody> ba = bodyOf(a), bb = bodyOf(b);
  // Volumes by their flag as it is now, so a pair whose flag flipped reaches each side in
  // queue order: the end of the old contact before the start of the new one.
  bool volumeA = a->isTrigger, volumeB = b->isTrigger;
  size_t n = deliveries.size();
  deliveries.push_back({kind, p.a, p.b, oa, ob, bb, volumeA, a->serial(), b->serial(), steps, point, relVel, n});
  deliveries.push_back(
      {kind, p.b, p.a, ob, oa, ba, volumeB, b->serial(), a->serial(), steps, point, relVel * -1.0f, n + 1});
}

void PhysicsSystem::Impl::touch(Collider& c0, Collider& c1, bool trigger, const btManifoldPoint& pt, const Entry& e0,
                                const Entry& e1) {
  bool swap = c1.serial() < c0.serial();
  Collider& a = swap ? c1 : c0;
  Collider& b = swap ? c0 : c1;
  PairKey key{a.serial(), b.serial()};
  Vector3 point = hwv(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
  Vector3 rel = swap ? velocityOf(e1) - velocityOf(e0) : velocityOf(e0) - velocityOf(e1);
  auto it =
      std::lower_bound(pairs.begin(), pairs.end(), key, [](const PairState& p, const PairKey& k) { return p.key < k; });
  bool known = it != pairs.end() && it->key == key;
  if (known && it->trigger != trigger) {
    // The pair changed kind (a trigger flag flipped): end the old contact, begin the new.
    queue(it->trigger ? EventKind::TriggerExit : EventKind::CollisionExit, *it, point, rel);
    it = pairs.erase(it);
    known = false;
  }
  if (!known) {
    it = pairs.insert(it, PairState{key, Ref<Collider>(&a), Ref<Collider>(&b), trigger, steps});
    queue(trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, *it, point, rel);
    return;
  }
  PairState& s = *it;
  if (s.seen == steps) return;  // another shape of the same pair: counted once
  s.seen = steps;
  if (trigger) queue(EventKind::TriggerStay, s, point, rel);
}

void PhysicsSystem::Impl::gatherContacts() {
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    Entry* e0 = entryOf(m->getBody0());
    Entry* e1 = entryOf(m->getBody1());
    if (!e0 || !e1) continue;
    bool trigger = e0->kind == Entry::Kind::Trigger || e1->kind == Entry::Kind::Trigger;
    if (trigger && !bodyLike(*e0) && !bodyLike(*e1)) continue;
    if (!trigger && !dynamicBody(*e0) && !dynamicBody(*e1)) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      Collider* c0 = e0->colliderAt(pt.m_index0);
      Collider* c1 = e1->colliderAt(pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      touch(*c0, *c1, trigger, pt, *e0, *e1);
    }
  }
  for (const PairState& p : pairs)
    if (p.seen != steps) queue(p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p, {}, {});
  std::erase_if(pairs, [&](const PairState& p) { return p.seen != steps; });
}

void PhysicsSystem::Impl::breakPairsOf(Collider& c) {
  auto involves = [&](const PairState& p) { return p.a.get() == &c || p.b.get() == &c; };
  for (const PairState& p : pairs)
    if (involves(p)) queue(p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p, {}, {});
  std::erase_if(pairs, involves);
}

void PhysicsSystem::Impl::deliver() {
  if (deliveries.empty()) return;
  delivering.swap(deliveries);
  // Deterministic order: step by step; volumes in creation order, then other colliders; ties
  // in queue order. A total order lets std::sort work without the buffer stable_sort allocates.
  std::sort(delivering.begin(), delivering.end(), [](const Delivery& x, const Delivery& y) {
    if (x.sequence != y.sequence) return x.sequence < y.sequence;
    if (x.receiverIsVolume != y.receiverIsVolume) return x.receiverIsVolume;
    if (x.receiverSerial != y.receiverSerial) return x.receiverSerial < y.receiverSerial;
    if (x.otherSerial != y.otherSerial) return x.otherSerial < y.otherSerial;
    return x.queued < y.queued;
  });
  for (Delivery& d : delivering) deliverNow(d);
  delivering.clear();
}

void PhysicsSystem::Impl::deliverNow(Delivery& d) {
  SceneObject* receiver = d.receiverObject.get();
  Collider* other = d.other.get();
  if (!receiver || !other || !receiver->alive() || !receiver->activeInHierarchy()) return;
  Collision collision{other, d.otherObject.get(), d.otherBody.get(), d.point, d.relativeVelocity};
  // Index loop: a moment may add components to the object.
  for (size_t i = 0; i < receiver->components().size(); ++i) {
    Behaviour* b = receiver->components()[i]->asBehaviour();
    if (!b) continue;
    switch (d.kind) {
      case EventKind::TriggerEnter:
        world.deliver(*b, Moment::TriggerEnter, [&] { b->onTriggerEnter(*other); });
        break;
      case EventKind::TriggerStay:
        world.deliver(*b, Moment::TriggerStay, [&] { b->onTriggerStay(*other); });
        break;
      case EventKind::TriggerExit:
        world.deliver(*b, Moment::TriggerExit, [&] { b->onTriggerExit(*other); });
        break;
      case EventKind::CollisionEnter:
        world.deliver(*b, Moment::CollisionEnter, [&] { b->onCollisionEnter(collision); });
        break;
      case EventKind::CollisionExit:
        world.deliver(*b, Moment::CollisionExit, [&] { b->onCollisionExit(collision); });
        break;
    }
  }
}

void PhysicsSystem::Impl::deliverNowFor(Collider& c) {
  // Taken out first: the moments may queue more.
  std::vector<Delivery> now;
  for (auto it = deliveries.begin(); it != deliveries.end();) {
    if (it->receiver.get() == &c || it->other.get() == &c) {
      now.push_back(std::move(*it));
      it = deliveries.erase(it);
    } else {
      ++it;
    }
  }
  for (Delivery& d : now) deliverNow(d);
}

void PhysicsSystem::colliderDestroyed(Collider& c) { impl_->deliverNowFor(c); }

}  // namespace hw
