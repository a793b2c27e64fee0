#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/BulletWorld.h"
#include "core/Log.h"

namespace hw {

using namespace physics_internal;

namespace {
// Every Bullet object stays awake: trigger stays must keep coming while a body rests inside.
void keepAwake(btCollisionObject& o) { o.forceActivationState(DISABLE_DEACTIVATION); }
}  // namespace

PhysicsSystem::Impl::Impl(World& w) : world(w) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  // Static objects update their bounds only when they move (updateSingleAabb below).
  dynamics->setForceUpdateAllAabbs(false);
  dynamics->setGravity(btVector3(0, 0, 0));
  overlapScratch.reserve(256);
}

PhysicsSystem::Impl::~Impl() {
  for (auto& s : colliders)
    if (s->own) removeFromWorld(*s->own);
  for (auto& b : bodies) removeFromWorld(b->entry);
}

// ---------------------------------------------------------------------------------------
// Keeping Bullet in step with the scene
// ---------------------------------------------------------------------------------------

uint64_t PhysicsSystem::Impl::placementClock() { return Placement::latestVersion(); }

ColliderSlot* PhysicsSystem::Impl::slotOf(Collider& c) const { return static_cast<ColliderSlot*>(c.slot_); }
BodySlot* PhysicsSystem::Impl::slotOf(RigidBody& b) const { return static_cast<BodySlot*>(b.slot_); }

void PhysicsSystem::Impl::addToWorld(Entry& e) {
  if (e.inWorld || !e.object) return;
  if (e.kind != Entry::Kind::Body && e.children.empty()) return;  // nothing to collide with
  e.object->setUserPointer(&e);
  keepAwake(*e.object);
  if (auto* rb = rigidOf(e); rb && e.kind == Entry::Kind::Body)
    dynamics->addRigidBody(rb, e.group, maskFor(e.group));
  else
    dynamics->addCollisionObject(e.object.get(), e.group, maskFor(e.group));
  e.inWorld = true;
}

void PhysicsSystem::Impl::removeFromWorld(Entry& e) {
  if (!e.inWorld) return;
  if (auto* rb = rigidOf(e); rb && e.kind == Entry::Kind::Body)
    dynamics->removeRigidBody(rb);
  else
    dynamics->removeCollisionObject(e.object.get());
  e.inWorld = false;
}

BodySlot* PhysicsSystem::Impl::bodyFor(Collider& c) {
  // The nearest enabled body on the collider's object or its ancestors.
  for (Placement* p = &c.placement(); p; p = p->parent())
    for (auto& comp : p->object().components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->alive() && rb->slot_)
        return static_cast<BodySlot*>(rb->slot_);
  return nullptr;
}

void PhysicsSystem::Impl::detach(ColliderSlot& s) {
  if (s.own) {
    removeFromWorld(*s.own);
    s.own.reset();
  }
  if (s.inBody && s.body) {
    std::erase(s.body->colliders, &s);
    s.body->rebuild = true;
  }
  s.inBody = false;
  s.body = nullptr;
}

void PhysicsSystem::Impl::attach(ColliderSlot& s, BodySlot* body) {
  Collider& c = *s.collider;
  s.body = body;
  s.key = shapeKeyOf(c);
  s.version = c.placement().version();
  bool capsule = dynamic_cast<CharacterCapsule*>(&c) != nullptr;
  if (body && !c.isTrigger && !capsule) {
    s.inBody = true;
    auto at = std::lower_bound(body->colliders.begin(), body->colliders.end(), s.serial,
                               [](ColliderSlot* x, uint64_t serial) { return x->serial < serial; });
    body->colliders.insert(at, &s);
    body->rebuild = true;
    return;
  }
  buildOwnEntry(s);
}

void PhysicsSystem::Impl::buildOwnEntry(ColliderSlot& s) {
  Collider& c = *s.collider;
  if (s.own) removeFromWorld(*s.own);
  s.own = std::make_unique<Entry>();
  Entry& e = *s.own;
  e.collider = &c;
  e.body = s.body;
  bool capsule = dynamic_cast<CharacterCapsule*>(&c) != nullptr;
  if (capsule) {
    e.kind = Entry::Kind::Capsule;
    e.group = GCapsule;
  } else if (c.isTrigger) {
    e.kind = Entry::Kind::Trigger;
    e.group = s.body ? GTriggerBody : GTrigger;
  } else {
    e.kind = Entry::Kind::Static;
    e.group = GStatic;
  }
  addPieces(e, c, btTransform::getIdentity(), c.placement().lossyScale(), false);
  btCollisionShape* shape = finishShape(e);
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(shape);
  int flags = e.object->getCollisionFlags();
  if (e.kind == Entry::Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (e.kind == Entry::Kind::Capsule) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (e.kind != Entry::Kind::Capsule) flags |= btCollisionObject::CF_STATIC_OBJECT;
  e.object->setCollisionFlags(flags);
  e.object->setWorldTransform(worldFrame(c.placement()) * e.offset);
  addToWorld(e);
}

void PhysicsSystem::Impl::placeOwnEntry(ColliderSlot& s) {
  Entry& e = *s.own;
  if (!e.object) return;
  e.object->setWorldTransform(worldFrame(s.collider->placement()) * e.offset);
  if (e.inWorld) dynamics->updateSingleAabb(e.object.get());
}

void PhysicsSystem::Impl::rebuildBody(BodySlot& b) {
  RigidBody& rb = *b.body;
  Entry& e = b.entry;
  btVector3 velocity(0, 0, 0), spin(0, 0, 0);
  if (auto* old = rigidOf(e)) {
    velocity = old->getLinearVelocity();
    spin = old->getAngularVelocity();
  }
  removeFromWorld(e);
  e.shapes.clear();
  e.meshes.clear();
  e.meshVertices.clear();
  e.meshIndices.clear();
  e.children.clear();
  e.kind = Entry::Kind::Body;
  e.body = &b;
  btTransform frame = worldFrame(rb.placement());
  btTransform inverse = frame.inverse();
  for (ColliderSlot* s : b.colliders) {
    Collider& c = *s->collider;
    addPieces(e, c, inverse * worldFrame(c.placement()), c.placement().lossyScale(), true);
    s->key = shapeKeyOf(c);
    s->version = c.placement().version();
  }
  btCollisionShape* shape = finishShape(e);
  b.kinematic = rb.isKinematic;
  b.useGravity = rb.useGravity;
  b.mass = rb.mass;
  float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && !e.children.empty()) shape->calculateLocalInertia(mass, inertia);
  if (mass > 0 && e.children.empty()) inertia = btVector3(1, 1, 1) * mass;
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = frame;
  auto body = std::make_unique<btRigidBody>(info);
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (b.kinematic) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    velocity = spin = btVector3(0, 0, 0);
  }
  body->setGravity(b.useGravity && !b.kinematic ? bt(world.system<PhysicsSystem>().gravity) : btVector3(0, 0, 0));
  body->setLinearVelocity(velocity);
  body->setAngularVelocity(spin);
  e.object = std::move(body);
  e.group = b.kinematic ? GKinematic : GDynamic;
  addToWorld(e);
  b.version = rb.placement().version();
  b.rebuild = false;
  // Triggers riding with the body take its kind of group.
  for (auto& s : colliders)
    if (s->body == &b && s->own && s->own->kind == Entry::Kind::Trigger && s->own->group != GTriggerBody)
      buildOwnEntry(*s);
}

void PhysicsSystem::Impl::placeBody(BodySlot& b) {
  auto* rb = rigidOf(b.entry);
  if (!rb) return;
  btTransform frame = worldFrame(b.body->placement());
  rb->setWorldTransform(frame);
  rb->setInterpolationWorldTransform(frame);
  if (b.entry.inWorld) dynamics->updateSingleAabb(rb);
  b.version = b.body->placement().version();
}

void PhysicsSystem::Impl::resolveAttachment(ColliderSlot& s) {
  BodySlot* body = bodyFor(*s.collider);
  bool wantsOwn = !body || s.collider->isTrigger || dynamic_cast<CharacterCapsule*>(s.collider);
  bool hasOwn = s.own != nullptr;
  if (body == s.body && wantsOwn == hasOwn) return;
  detach(s);
  attach(s, body);
}

void PhysicsSystem::Impl::sync(bool forStep) {
  uint64_t clock = placementClock();
  bool placementsMoved = clock != syncedClock;
  if (!placementsMoved && !attachmentsDirty && !forStep) {
    syncedClock = clock;
    return;
  }
  if (attachmentsDirty) {
    attachmentsDirty = false;
    for (auto& s : colliders) resolveAttachment(*s);
  }
  // Colliders: shape changes (at steps only), then placement changes.
  for (auto& sp : colliders) {
    ColliderSlot& s = *sp;
    Collider& c = *s.collider;
    uint64_t v = c.placement().version();
    bool moved = v != s.version;
    if (moved) resolveAttachment(s);  // a re-parented collider may join or leave a body
    if (forStep || moved) {
      ShapeKey key = shapeKeyOf(c);
      if (!(key == s.key)) {
        s.key = key;
        if (key.trigger != (s.own && s.own->kind == Entry::Kind::Trigger) && !dynamic_cast<CharacterCapsule*>(&c)) {
          detach(s);
          attach(s, bodyFor(c));
        } else if (s.own) {
          buildOwnEntry(s);
        } else if (s.body) {
          s.body->rebuild = true;
        }
      }
    }
    if (moved) {
      s.version = v;
      if (s.own)
        placeOwnEntry(s);
      else if (s.body && s.body->body->object().placement().version() == s.body->version)
        s.body->rebuild = true;
    }
  }
  // Bodies: kinematic, gravity and mass switches rebuild; placement writes teleport.
  for (auto& bp : bodies) {
    BodySlot& b = *bp;
    RigidBody& rb = *b.body;
    if (rb.isKinematic != b.kinematic || (forStep && (rb.useGravity != b.useGravity || rb.mass != b.mass))) {
      bool toDynamic = b.kinematic && !rb.isKinematic;
      b.rebuild = true;
      if (toDynamic) rb.velocity_ = Vector3::zero();
    }
    if (b.rebuild) {
      rebuildBody(b);
      continue;
    }
    if (rb.placement().version() != b.version) placeBody(b);
  }
  syncedClock = placementClock();
}

// ---------------------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------------------

void PhysicsSystem::Impl::stepOnce() {
  sync(true);
  float dt = PhysicsSystem::fixedStep;
  // Forces and impulses gathered since the last step change velocity now.
  for (auto& bp : bodies) {
    BodySlot& b = *bp;
    RigidBody& rb = *b.body;
    auto* body = rigidOf(b.entry);
    if (!body) continue;
    if (b.kinematic) {
      rb.pendingForce_ = rb.pendingImpulse_ = Vector3::zero();
      rb.velocityWritten_ = false;
      continue;
    }
    btVector3 v = rb.velocityWritten_ ? bt(rb.velocity_) : body->getLinearVelocity();
    float m = std::max(rb.mass, 1e-4f);
    v += bt(rb.pendingForce_ * (dt / m) + rb.pendingImpulse_ / m);
    rb.pendingForce_ = rb.pendingImpulse_ = Vector3::zero();
    rb.velocityWritten_ = false;
    body->setLinearVelocity(v);
  }
  dynamics->stepSimulation(dt, 0, dt);
  ++steps;
  // Dynamic bodies write their placements back.
  for (auto& bp : bodies) {
    BodySlot& b = *bp;
    auto* body = rigidOf(b.entry);
    if (!body || b.kinematic) continue;
    RigidBody& rb = *b.body;
    const btTransform& t = body->getWorldTransform();
    rb.placement().setPosition(hwv(t.getOrigin()));
    rb.placement().setRotation(hwq(t.getRotation()));
    rb.velocity_ = hwv(body->getLinearVelocity());
    b.version = rb.placement().version();
  }
  syncedClock = placementClock();
  gatherContacts();
}

void PhysicsSystem::step() { impl_->stepOnce(); }

// ---------------------------------------------------------------------------------------
// The system
// ---------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>(world)) {}

PhysicsSystem::~PhysicsSystem() {
  // Components outlive the system when the world goes; make them forget it.
  for (auto& s : impl_->colliders) {
    s->collider->system_ = nullptr;
    s->collider->slot_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    b->body->system_ = nullptr;
    b->body->slot_ = nullptr;
  }
}

uint64_t PhysicsSystem::stepCount() const { return impl_->steps; }

void PhysicsSystem::stage(FrameStage s) {
  if (s == FrameStage::Physics) {
    // Fixed steps; a small tolerance lets a 1/60 s frame run exactly one step.
    impl_->accumulator += world().time().deltaTime;
    int n = 0;
    while (impl_->accumulator >= fixedStep - 1e-6 && n < maxSubSteps) {
      impl_->accumulator -= fixedStep;
      impl_->stepOnce();
      ++n;
    }
    if (n == maxSubSteps && impl_->accumulator > fixedStep) impl_->accumulator = 0;  // too slow: drop time
    if (impl_->accumulator < 0) impl_->accumulator = 0;
  } else if (s == FrameStage::Contacts) {
    impl_->deliver();
  }
}

void PhysicsSystem::sceneSwitched() {
  impl_->deliveries.clear();
  impl_->pairs.clear();
  impl_->accumulator = 0;
}

void PhysicsSystem::colliderEnabled(Collider& c) {
  if (c.slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &c;
  slot->serial = c.serial();
  c.system_ = this;
  c.slot_ = slot.get();
  ColliderSlot& ref = *slot;
  auto& list = impl_->colliders;
  auto at =
      std::lower_bound(list.begin(), list.end(), slot->serial,
                       [](const std::unique_ptr<ColliderSlot>& x, uint64_t serial) { return x->serial < serial; });
  list.insert(at, std::move(slot));
  impl_->attach(ref, impl_->bodyFor(c));
}

void PhysicsSystem::colliderDisabled(Collider& c) {
  ColliderSlot* s = impl_->slotOf(c);
  if (!s) return;
  impl_->detach(*s);
  impl_->breakPairsOf(c);
  c.slot_ = nullptr;
  c.system_ = nullptr;
  std::erase_if(impl_->colliders, [s](const std::unique_ptr<ColliderSlot>& x) { return x.get() == s; });
}

void PhysicsSystem::bodyEnabled(RigidBody& b) {
  if (b.slot_) return;
  auto slot = std::make_unique<BodySlot>();
  slot->body = &b;
  slot->serial = b.serial();
  b.system_ = this;
  b.slot_ = slot.get();
  auto& list = impl_->bodies;
  auto at = std::lower_bound(list.begin(), list.end(), slot->serial,
                             [](const std::unique_ptr<BodySlot>& x, uint64_t serial) { return x->serial < serial; });
  list.insert(at, std::move(slot));
  impl_->attachmentsDirty = true;
}

void PhysicsSystem::bodyDisabled(RigidBody& b) {
  BodySlot* slot = impl_->slotOf(b);
  if (!slot) return;
  for (auto& s : impl_->colliders)
    if (s->body == slot) impl_->detach(*s);
  impl_->removeFromWorld(slot->entry);
  b.slot_ = nullptr;
  b.system_ = nullptr;
  std::erase_if(impl_->bodies, [slot](const std::unique_ptr<BodySlot>& x) { return x.get() == slot; });
  impl_->attachmentsDirty = true;
  // Re-attach now so queries straight after see the colliders where they are.
  for (auto& s : impl_->colliders)
    if (!s->own && !s->inBody) impl_->attach(*s, impl_->bodyFor(*s->collider));
}

Vector3 PhysicsSystem::bodyVelocity(const RigidBody& b) const {
  if (b.velocityWritten_) return b.velocity_;
  auto* slot = static_cast<BodySlot*>(b.slot_);
  if (slot)
    if (auto* body = rigidOf(slot->entry)) return hwv(body->getLinearVelocity());
  return b.velocity_;
}

void PhysicsSystem::setBodyVelocity(RigidBody& b, Vector3 v) {
  b.velocity_ = v;
  b.velocityWritten_ = true;
}

}  // namespace hw
