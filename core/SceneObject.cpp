/*
 * Carries out moves, re-parenting and activation for scene graph nodes, storing only local
 * position, rotation and scale and deriving world values by walking up the parent chain.
 * World-space setters convert their input into the parent's space and hand it to the local
 * setters, which refuse non-finite values, store the result and call touch() to stamp a new
 * version. Re-parenting and activation also tell the world whether the object is now active in the
 * hierarchy, which needs both its own flag and an active parent. Operations on a destroyed object
 * end in failDestroyed(), whose message still uses the object's name.
 */
#include "core/SceneObject.h"

#include <algorithm>
#include <atomic>

#include "core/Log.h"
#include "core/World.h"

namespace hw {

namespace {
// An axis with zero scale yields 0 instead of infinity or NaN, so a flattened parent doesn't
// produce a value the setters would refuse. For example (6, 4, 5) by (2, 0, 1) gives (3, 0, 5).
Vector3 safeDivide(Vector3 v, Vector3 s) {
  auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

// ---- Placement ----

SceneObject& Placement::object() const {
  check();
  return *owner_;
}

bool Placement::alive() const { return owner_->alive(); }

std::shared_ptr<Placement> Placement::shared_from_this() const {
  // Shares ownership with the object, so a Ref<Placement> lives exactly as long as its object.
  return std::shared_ptr<Placement>(owner_->shared_from_this(), const_cast<Placement*>(this));
}

std::string destroyedMessage(const SceneObject& o) {
  return "the object \"" + o.name() + "\" has been destroyed but is still used";
}

// Goes through owner_ directly because object() would throw for the destroyed object being
// described.
std::string destroyedMessage(const Placement& p) { return destroyedMessage(*p.owner_); }

void Placement::failDestroyed() const { throw MissingReferenceError(destroyedMessage(*owner_)); }

// Returns true when the value was refused, so callers must return before writing anything.
bool Placement::refuseNonFinite(const Placement& p, bool finite, const char* what) {
  if (finite) return false;
  diagnostic("refused a non-finite " + std::string(what) + " for \"" + p.owner_->path() + "\"");
  return true;
}

void Placement::listMoved() { owner_->world_->placementMoved(*owner_); }

uint64_t Placement::latestVersion() { return versionCounter_; }

// Takes the newest stamp on the chain, which works because all placements draw from one counter: a
// child stamped 5 under a parent stamped 9 reports 9.
uint64_t Placement::version() const {
  uint64_t v = version_;
  for (const Placement* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

// Setting a position lands here for a child or a non-finite value; finite writes to a root are
// finished inline in the header.
void Placement::setPositionSlow(Vector3 p) {
  if (refuseNonFinite(*this, p.isFinite(), "position")) return;
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Placement::setLocalPosition(Vector3 p) {
  check();
  if (refuseNonFinite(*this, p.isFinite(), "position")) return;
  localPosition_ = p;
  touch();
}

void Placement::setRotation(Quaternion q) {
  check();
  if (refuseNonFinite(*this, q.isFinite(), "rotation")) return;
  q = Quaternion::normalize(q);
  // World rotation is parent * local, so the local part is the parent's inverse times q, in that
  // order.
  setLocalRotation(parent_ ? Quaternion::inverse(parent_->rotation()) * q : q);
}

void Placement::setLocalRotation(Quaternion q) {
  check();
  if (refuseNonFinite(*this, q.isFinite(), "rotation")) return;
  localRotation_ = Quaternion::normalize(q);
  touch();
}

void Placement::setLocalScale(Vector3 s) {
  check();
  if (refuseNonFinite(*this, s.isFinite(), "scale")) return;
  localScale_ = s;
  touch();
}

// Multiplies axis by axis and ignores rotations in between, so for a rotated child of an unevenly
// scaled parent this is only an approximation.
Vector3 Placement::lossyScale() const {
  check();
  return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, then rotates, then moves. Unrotated at (1, 0, 0) with scale 2, local (3, 0, 0) becomes
// (7, 0, 0); inverseTransformPoint undoes the steps in reverse, (7 - 1) / 2 = 3.
Vector3 Placement::transformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::scale(lossyScale(), local);
}

Vector3 Placement::inverseTransformPoint(Vector3 world) const {
  Vector3 v = Quaternion::inverse(rotation()) * (world - position());
  return safeDivide(v, lossyScale());
}

Matrix4x4 Placement::localToWorldMatrix() const {
  check();
  Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Placement* Placement::parent() const {
  check();
  return parent_;
}

// Counts a placement as its own child, which is how setParent also refuses to parent an object to
// itself.
bool Placement::isChildOf(const Placement& other) const {
  for (const Placement* p = this; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Placement& Placement::root() {
  Placement* p = this;
  while (p->parent_) p = p->parent_;
  return *p;
}

void Placement::setParent(Placement* newParent, bool worldStays) {
  check();
  if (newParent == parent_) return;
  if (newParent) {
    newParent->check();
    if (newParent->isChildOf(*this)) {
      diagnostic("refused to make \"" + owner_->path() + "\" a child of its own descendant");
      return;
    }
  }
  // These must be read before relinking, since they are computed through parent_ and would
  // otherwise come out relative to the new parent.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldStays) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(pos) : pos;
    localRotation_ = Quaternion::normalize(parent_ ? Quaternion::inverse(parent_->rotation()) * rot : rot);
    localScale_ = parent_ ? safeDivide(scale, parent_->lossyScale()) : scale;
  }
  touch();
  // The object's own flag stays as it was: one with activeSelf_ true moved under an inactive
  // parent passes false here.
  owner_->world().setHierarchyActive(*owner_, owner_->activeSelf_ && (!parent_ || parent_->owner_->activeInHierarchy_));
}

Placement& Placement::child(int index) const {
  check();
  if (index < 0 || index >= static_cast<int>(children_.size()))
    throw std::out_of_range("child index " + std::to_string(index) + " of \"" + owner_->path() + "\" with " +
                            std::to_string(children_.size()) + " children");
  return *children_[static_cast<size_t>(index)];
}

Placement* Placement::find(const std::string& path) const {
  check();
  const Placement* at = this;
  size_t start = 0;
  // With "Door/Hinge" the first pass takes "Door" and start becomes 5 for "Hinge". The <= lets an
  // empty path or a trailing slash look for a child with an empty name, which normally gives null.
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Placement* next = nullptr;
    for (Placement* c : at->children_)
      if (c->owner_->name() == part) {
        // The first child with the name wins, and a later sibling of the same name isn't tried if
        // the rest of the path fails.
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Placement*>(at);
}

void Placement::translate(Vector3 v, Space space) {
  // Only rotation is applied to v, so distances stay in world units whatever the scale.
  setPosition(position() + (space == Space::Self ? rotation() * v : v));
}

void Placement::rotate(Vector3 e, Space space) {
  Quaternion r = Quaternion::euler(e);
  if (space == Space::Self)
    setLocalRotation(localRotation() * r);
  else
    setRotation(r * rotation());
}

void Placement::rotate(Vector3 axis, float degrees, Space space) {
  Quaternion r = Quaternion::angleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation() * r);
  else
    setRotation(r * rotation());
}

void Placement::rotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::angleAxis(degrees, axis);
  // Turns the offset from the point: 180 degrees about the up axis through the origin takes (2, 0,
  // 0) to (-2, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Placement::lookAt(Vector3 target, Vector3 worldUp) {
  check();
  if (refuseNonFinite(*this, target.isFinite() && worldUp.isFinite(), "look target")) return;
  Vector3 dir = target - position();
  // Compares squared length, so a target closer than about 1e-6 units counts as the same position
  // and gives no usable direction.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(dir, worldUp));
}

// ---- SceneObject ----

SceneObject::SceneObject(World& world, std::string name)
    : placement_(*this), world_(&world), serial_(world.nextSerial()), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::failDestroyed() const { throw MissingReferenceError(destroyedMessage(*this)); }

void SceneObject::setLayer(int layer) {
  check();
  if (layer < 0 || layer > 31) {
    diagnostic("refused layer " + std::to_string(layer) + " for \"" + path() + "\" (layers are 0..31)");
    return;
  }
  layer_ = layer;
}

void SceneObject::setActive(bool active) {
  check();
  if (active == activeSelf_) return;
  activeSelf_ = active;
  // Before registration only the flag is recorded; the world isn't told.
  if (!registered_) return;
  Placement* p = placement_.parent_;
  world_->setHierarchyActive(*this, active && (!p || p->owner_->activeInHierarchy_));
}

void SceneObject::attachComponent(std::shared_ptr<Component> c) {
  check();
  // Owner and serial are set before the world hears of the component, so whatever it runs can
  // already reach its object.
  c->owner_ = this;
  c->serial_ = world_->nextSerial();
  components_.push_back(c);
  if (registered_) world_->componentAttached(*c);
}

void SceneObject::keepAcrossLoads() {
  check();
  if (destroyPending_) return;
  kept_ = true;
}

// Reads the fields without check(), so messages can still name a destroyed object.
std::string SceneObject::path() const {
  std::string p = name_;
  for (const Placement* at = placement_.parent_; at; at = at->parent_) p = at->owner_->name_ + "/" + p;
  return p;
}

}  // namespace hw
