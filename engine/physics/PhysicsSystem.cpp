#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/physics/internal/BulletWorld.h"

namespace hw {

using namespace physics_internal;

namespace {
// Bodies and the capsule stay awake: trigger stays must keep coming while a body rests
// inside. Colliders without a body sleep: Bullet then leaves their bounds alone at every
// step, and a pair needs only one awake side to be tested.
void setAwake(btCollisionObject& o, bool awake) {
  o.forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

}  // namespace

PhysicsSystem::Impl::Impl(World& w) : world(w) {
  // Bullet's pools start at 4096 contact manifolds and pair algorithms (4.4 MB, all touched
  // up front); a room's few moving bodies use a handful, and an overflow is allocated.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  createFuncs = physics_internal::useCapsuleVolumeTest(*dispatcher, *config);
  broadphase = std::make_unique<btDbvtBroadphase>();
  // Pairs are found once per step, tree against tree, instead of for every proxy as it is
  // added or moved: adding thousands of colliders costs no search each.
  broadphase->m_deferedcollide = true;
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  // Static objects update their bounds only when they move (updateSingleAabb below).
  dynamics->setForceUpdateAllAabbs(false);
  dynamics->setGravity(btVector3(0, 0, 0));
  overlapScratch.reserve(256);
  rayStack.reserve(256);
  pairs.reserve(64);
}

PhysicsSystem::Impl::~Impl() {
  for (auto& s : colliders)
    if (s->own) removeFromWorld(*s->own);
  for (auto& b : bodies) removeFromWorld(b->entry);
}

// ---------------------------------------------------------------------------------------
// Keeping Bullet in step with the scene
// ---------------------------------------------------------------------------------------

ColliderSlot* PhysicsSystem::Impl::slotOf(Collider& c) const { return static_cast<ColliderSlot*>(c.slot_); }
BodySlot* PhysicsSystem::Impl::slotOf(RigidBody& b) const { return static_cast<BodySlot*>(b.slot_); }

void PhysicsSystem::Impl::addToWorld(Entry& e) {
  if (e.inWorld || !e.object) return;
  if (e.kind != Entry::Kind::Body && e.children.empty()) return;  // nothing to collide with
  e.object->setUserPointer(&e);
  const bool still = (e.kind == Entry::Kind::Static || e.kind == Entry::Kind::Trigger) && !e.body;
  setAwake(*e.object, !still);
  e.proxyOnly = still;
  if (still) {
    // What addCollisionObject does, without the object joining Bullet's list.
    btVector3 lo, hi;
    e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), lo, hi);
    e.object->setBroadphaseHandle(broadphase->createProxy(lo, hi, e.object->getCollisionShape()->getShapeType(),
                                                          e.object.get(), e.group, maskFor(e.group), dispatcher.get()));
    settle(e.object->getBroadphaseHandle());
  } else if (auto* rb = rigidOf(e); rb && e.kind == Entry::Kind::Body) {
    dynamics->addRigidBody(rb, e.group, maskFor(e.group));
  } else {
    dynamics->addCollisionObject(e.object.get(), e.group, maskFor(e.group));
  }
  e.inWorld = true;
}

// Moves a proxy that does not move into the broadphase's fixed tree at once, where Bullet
// would move it a step or two later. The fixed tree is only tested against the moving one,
// so overlapping static colliders are never tested against each other.
void PhysicsSystem::Impl::settle(btBroadphaseProxy* p) {
  auto* proxy = static_cast<btDbvtProxy*>(p);
  constexpr int kFixed = btDbvtBroadphase::STAGECOUNT;
  btDbvtBroadphase& bp = *broadphase;
  if (!proxy || proxy->stage == kFixed) return;
  // Bullet's stage lists: links[0] is the previous proxy, links[1] the next.
  if (proxy->links[0])
    proxy->links[0]->links[1] = proxy->links[1];
  else
    bp.m_stageRoots[proxy->stage] = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  proxy->links[0] = nullptr;
  proxy->links[1] = bp.m_stageRoots[kFixed];
  if (bp.m_stageRoots[kFixed]) bp.m_stageRoots[kFixed]->links[0] = proxy;
  bp.m_stageRoots[kFixed] = proxy;
  bp.m_sets[0].remove(proxy->leaf);
  if (++settledSinceSync <= kSettledOneByOne) {
    proxy->leaf = bp.m_sets[1].insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
  } else {
    // Inserting one by one descends the tree, and boxes that share bounds make it a chain:
    // a heap of them cost quadratic time. Many at once go in at scattered stand-in bounds
    // instead, and the tree is built again from the true bounds before anything reads it.
    uint64_t h = ++standIns * 0x9E3779B97F4A7C15ull;  // a well-mixed hash of the count
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    btVector3 at(float(h & 0xFFFF), float((h >> 16) & 0xFFFF), float((h >> 32) & 0xFFFF));
    proxy->leaf = bp.m_sets[1].insert(btDbvtVolume::FromCE(at, btVector3(0.5f, 0.5f, 0.5f)), proxy);
    fixedTreeStale = true;
  }
  proxy->stage = kFixed;
}

void PhysicsSystem::Impl::rebuildFixedTree() {
  settledSinceSync = 0;
  if (!fixedTreeStale) return;
  fixedTreeStale = false;
  struct TrueBounds : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override {
      auto* proxy = static_cast<btDbvtProxy*>(leaf->data);
      const_cast<btDbvtNode*>(leaf)->volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    }
  } trueBounds;
  btDbvt& fixed = broadphase->m_sets[1];
  btDbvt::enumLeaves(fixed.m_root, trueBounds);
  fixed.optimizeTopDown(8);  // every inner bound is made again from the leaves
}

void PhysicsSystem::Impl::removeFromWorld(Entry& e) {
  if (!e.inWorld) return;
  if (e.proxyOnly) {
    if (btBroadphaseProxy* proxy = e.object->getBroadphaseHandle()) {
      broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
      broadphase->destroyProxy(proxy, dispatcher.get());
      e.object->setBroadphaseHandle(nullptr);
    }
  } else if (auto* rb = rigidOf(e); rb && e.kind == Entry::Kind::Body)
    dynamics->removeRigidBody(rb);
  else
    dynamics->removeCollisionObject(e.object.get());
  e.inWorld = false;
}

BodySlot* PhysicsSystem::Impl::bodyFor(Collider& c) {
  // The nearest enabled body on the collider's object or its ancestors; a body has a slot
  // only while it is in `bodies`.
  if (bodies.empty()) return nullptr;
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
  s.tag = shapeTagOf(c);
  takeKey(s, shapeKeyOf(c, s.tag));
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
    takeKey(*s, shapeKeyOf(c, s->tag));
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
  bool wantsOwn = !body || s.collider->isTrigger || s.tag == ShapeTag::Character;
  bool hasOwn = s.own != nullptr;
  if (body == s.body && wantsOwn == hasOwn) return;
  detach(s);
  attach(s, body);
}

void PhysicsSystem::Impl::sync(bool forStep) {
  rebuildFixedTree();
  world.takeMovedObjects(moved);
  if (moved.empty() && !attachmentsDirty && !forStep) return;
  if (attachmentsDirty) {
    attachmentsDirty = false;
    for (auto& s : colliders) resolveAttachment(*s);
  }
  // Placement changes: only the colliders under objects written since the last sync.
  for (SceneObject* o : moved) followMoved(*o);
  // Shape changes (at steps only): plain fields, so every collider is looked at, by its tag.
  if (forStep) pollShapes();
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
}

void PhysicsSystem::Impl::takeKey(ColliderSlot& s, const ShapeKey& key) {
  s.key = key;
  FieldWatch& w = watches[s.watch];
  w.slot = &s;
  w.take(*s.collider, s.tag);
}

void PhysicsSystem::Impl::pollShapes() {
  reshaped.clear();
  // Memory bound: ask for the collider a few ahead while comparing this one. Its trigger flag
  // sits next to its shape fields, so one line serves both; a key watch's null asks nothing.
  const FieldWatch* watch = watches.data();
  const size_t n = watches.size();
  constexpr size_t kAhead = 16;
  auto look = [&](const FieldWatch& w) {
    if (w.at ? w.same() : shapeFieldsMatch(*w.slot->collider, w.slot->tag, w.slot->key)) [[likely]]
      return;
    reshaped.push_back(w.slot);
  };
  size_t i = 0;
  for (; i + kAhead < n; ++i) {
    __builtin_prefetch(watch[i + kAhead].at);
    look(watch[i]);
  }
  for (; i < n; ++i) look(watch[i]);
  for (ColliderSlot* s : reshaped) {
    if (ShapeKey key = shapeKeyOf(*s->collider, s->tag); !(key == s->key))
      shapeChanged(*s, key);
    else
      takeKey(*s, key);  // the same values in other bits (-0 for 0)
  }
}

void PhysicsSystem::Impl::followMoved(SceneObject& o) {
  if (!o.alive()) return;
  for (size_t i = 0; i < o.components().size(); ++i)
    if (Collider* c = o.components()[i]->asCollider(); c && c->slot_) colliderMoved(*slotOf(*c));
  // Children follow their parent; index loop, as a collider joining a body may not re-parent.
  const Placement& p = o.placement();
  for (int i = 0; i < p.childCount(); ++i) followMoved(p.child(i).object());
}

void PhysicsSystem::Impl::colliderMoved(ColliderSlot& s) {
  Collider& c = *s.collider;
  uint64_t v = c.placement().version();
  if (v == s.version) return;
  world.watchPlacement(c.object());  // a re-parented collider's new ancestors
  resolveAttachment(s);              // a re-parented collider may join or leave a body
  if (ShapeKey key = shapeKeyOf(c, s.tag); !(key == s.key)) shapeChanged(s, key);
  s.version = v;
  if (s.own)
    placeOwnEntry(s);
  else if (s.body && s.body->body->object().placement().version() == s.body->version)
    s.body->rebuild = true;
}

void PhysicsSystem::Impl::shapeChanged(ColliderSlot& s, const ShapeKey& key) {
  Collider& c = *s.collider;
  takeKey(s, key);
  if (key.trigger != (s.own && s.own->kind == Entry::Kind::Trigger) && s.tag != ShapeTag::Character) {
    detach(s);
    attach(s, bodyFor(c));
  } else if (s.own) {
    buildOwnEntry(s);
  } else if (s.body) {
    s.body->rebuild = true;
  }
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
    // Its pieces moved with it and keep their offsets: nothing to rebuild.
    for (ColliderSlot* piece : b.colliders) piece->version = piece->collider->placement().version();
  }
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
  impl_->world.watchPlacement(c.object());
  ColliderSlot& ref = *slot;
  slot->watch = impl_->watches.size();
  impl_->watches.push_back({});
  impl_->watches.back().slot = slot.get();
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
  // Its watch leaves the list; the last one takes its place.
  auto& watches = impl_->watches;
  watches[s->watch] = watches.back();
  watches[s->watch].slot->watch = s->watch;
  watches.pop_back();
  std::erase_if(impl_->colliders, [s](const std::unique_ptr<ColliderSlot>& x) { return x.get() == s; });
}

void PhysicsSystem::bodyEnabled(RigidBody& b) {
  if (b.slot_) return;
  auto slot = std::make_unique<BodySlot>();
  slot->body = &b;
  slot->serial = b.serial();
  b.system_ = this;
  b.slot_ = slot.get();
  impl_->world.watchPlacement(b.object());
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
