// Scene objects and their placements: the nodes of the scene graph.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"

namespace hw {

class Component;
class SceneObject;
class World;

enum class Space { Self, World };

// Position, rotation and scale of one scene object, in the world and relative to its parent.
// World values are computed from the parent chain on demand, so children follow their parent
// at once. Every operation fails with MissingReferenceError once the object is destroyed.
// Non-finite positions, rotations and scales are refused with a diagnostic and change nothing.
class Placement {
 public:
  explicit Placement(SceneObject& owner) : owner_(&owner) {}
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;

  SceneObject& object() const;
  bool alive() const;
  std::shared_ptr<Placement> shared_from_this() const;

  Vector3 position() const;
  void setPosition(Vector3 p);
  Vector3 localPosition() const {
    check();
    return localPosition_;
  }
  void setLocalPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Quaternion localRotation() const {
    check();
    return localRotation_;
  }
  void setLocalRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
  Vector3 localEulerAngles() const { return localRotation().eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::euler(e)); }
  Vector3 localScale() const {
    check();
    return localScale_;
  }
  void setLocalScale(Vector3 s);
  Vector3 lossyScale() const;
  void setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
  }

  // World rotation applied to (0,0,1), (1,0,0) and (0,1,0).
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  // Null for a root object.
  Placement* parent() const;
  // Re-parents keeping the world placement (and world scale as far as possible) unless
  // worldStays is false. Re-parenting to the current parent changes nothing.
  void setParent(Placement* newParent, bool worldStays = true);
  int childCount() const {
    check();
    return static_cast<int>(children_.size());
  }
  // Throws std::out_of_range for an index outside 0..childCount()-1.
  Placement& child(int index) const;
  // A descendant by slash-separated names, or null.
  Placement* find(const std::string& path) const;
  bool isChildOf(const Placement& other) const;
  Placement& root();

  // Self space moves along the object's own axes.
  void translate(Vector3 v, Space space = Space::Self);
  // Self: rotation := rotation * R; World: rotation := R * rotation.
  void rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void rotateAround(Vector3 point, Vector3 axis, float degrees);
  // Forward at the target, up in the plane of forward and worldUp. A target at the object's
  // own position leaves the rotation as it is.
  void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());
  void lookAt(const Placement& target, Vector3 worldUp = Vector3::up()) { lookAt(target.position(), worldUp); }

  Vector3 transformPoint(Vector3 local) const;
  Vector3 inverseTransformPoint(Vector3 world) const;
  Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 inverseTransformDirection(Vector3 world) const { return Quaternion::inverse(rotation()) * world; }
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  // Bumped on every write to this placement or any ancestor's; lets systems skip unchanged
  // objects cheaply.
  uint64_t version() const;
  // The version of the latest write to any placement: unchanged means nothing moved.
  static uint64_t latestVersion();

 private:
  friend class SceneObject;
  friend class World;
  // A Ref to a placement counts on its object.
  friend uint32_t* refCounter(Placement* p) { return p->ownerRefs(); }
  friend std::string destroyedMessage(const Placement& p);
  uint32_t* ownerRefs() const;
  void check() const;
  [[noreturn]] void failDestroyed() const;
  void touch();
  void listMoved();
  void setPositionSlow(Vector3 p);
  static bool refuseNonFinite(const Placement& p, bool finite, const char* what);
  // One counter for every placement write, so a version identifies a moment in time and the
  // newest write anywhere up the parent chain wins.
  static inline uint64_t versionCounter_ = 1;

  // What reading and writing a root object's position touches comes first (see SceneObject).
  SceneObject* owner_;
  Placement* parent_ = nullptr;
  Vector3 localPosition_;
  uint64_t version_ = 1;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  std::vector<Placement*> children_;
};

// A node of the scene: name, tag, layer, active flag, placement and components.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& world() const { return *world_; }
  bool alive() const { return !destroyed_; }

  // Plain fields: readable even after destruction.
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) {
    check();
    tag_ = std::move(t);
  }
  bool compareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating an active object or deactivating an inactive one changes nothing.
  void setActive(bool active);

  Placement& placement() {
    check();
    return placement_;
  }
  const Placement& placement() const {
    check();
    return placement_;
  }

  // Adds a component; on an object active in the hierarchy its creation and enabled moments
  // run inside this call.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attachComponent(std::move(c));
    return ref;
  }
  // Attaches a component made elsewhere (the scene loader).
  void attachComponent(std::shared_ptr<Component> c);
  // The first component of type T, enabled or not; absent if none.
  template <class T>
  Ref<T> getComponent() const;
  template <class T>
  void getComponents(std::vector<Ref<T>>& out) const;
  // Searches this object and its descendants, depth first.
  template <class T>
  Ref<T> getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  Ref<T> getComponentInParent() const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Marks the object to survive scene switches; no effect on an object already being destroyed.
  void keepAcrossLoads();
  bool kept() const { return kept_; }
  bool destroyPending() const { return destroyPending_; }
  uint64_t serial() const { return serial_; }
  // How many Refs point at this object or its placement; a destroyed object is freed when
  // neither they nor Refs to its components remain.
  uint32_t refCount() const { return refs_; }
  // "Root/Child/Grandchild", for messages.
  std::string path() const;

 private:
  friend class World;
  friend class Placement;
  friend class Component;
  friend class Ref<SceneObject>;
  friend uint32_t* refCounter(SceneObject* o) { return &o->refs_; }
  void check() const {
    if (destroyed_) [[unlikely]]
      failDestroyed();
  }
  [[noreturn]] void failDestroyed() const;

  // The flags every frame reads and the placement's first fields share a cache line where
  // the allocation allows: the update step and a behaviour moving its object read only them.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once the world has brought it to life
  bool destroyed_ = false;
  bool destroyPending_ = false;
  bool kept_ = false;
  bool registered_ = false;  // part of the world's object list
  uint8_t watch_ = 0;        // World::watchPlacement's marks
  Placement placement_;
  World* world_;
  int layer_ = 0;
  uint32_t refs_ = 0;  // in the padding after layer_
  uint64_t serial_ = 0;
  std::vector<std::shared_ptr<Component>> components_;
  std::string name_;
  std::string tag_ = "Untagged";
};

// What a failed operation on a destroyed object or its placement says (see Ref).
std::string destroyedMessage(const SceneObject& o);
std::string destroyedMessage(const Placement& p);

inline uint32_t* Placement::ownerRefs() const { return &owner_->refs_; }

// The every-frame paths inline: a root object's position is its local one.
inline void Placement::check() const {
  if (owner_->destroyed_) [[unlikely]]
    failDestroyed();
}

inline void Placement::touch() {
  version_ = ++versionCounter_;
  if (owner_->watch_) [[unlikely]]
    listMoved();
}

inline Vector3 Placement::position() const {
  check();
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

inline Quaternion Placement::rotation() const {
  check();
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

inline void Placement::setPosition(Vector3 p) {
  check();
  if (!parent_ && p.isFinite()) [[likely]] {
    localPosition_ = p;
    touch();
    return;
  }
  setPositionSlow(p);
}

template <class T>
Ref<Placement> Ref<T>::placement() const requires std::is_same_v<T, SceneObject> {
  // A destroyed object's placement tests false too, and says whose it was when used.
  return raw_ && !ptr_.expired() ? Ref<Placement>(&raw_->placement_) : Ref<Placement>();
}

}  // namespace hw

#include "core/Component.h"

namespace hw {

inline Placement& Component::placement() const { return object().placement(); }
inline World& Component::world() const { return object().world(); }
inline bool Component::isActiveAndEnabled() const {
  return !destroyed_ && enabled_ && owner_ && owner_->activeInHierarchy_;
}

template <class T>
Ref<T> SceneObject::getComponent() const {
  check();
  for (auto& c : components_)
    if (auto p = std::dynamic_pointer_cast<T>(c); p && c->alive()) return Ref<T>(p);
  return {};
}

template <class T>
void SceneObject::getComponents(std::vector<Ref<T>>& out) const {
  check();
  for (auto& c : components_)
    if (auto p = std::dynamic_pointer_cast<T>(c); p && c->alive()) out.emplace_back(p);
}

template <class T>
Ref<T> SceneObject::getComponentInChildren(bool includeInactive) const {
  check();
  if (!includeInactive && !activeInHierarchy_) return {};
  if (auto r = getComponent<T>()) return r;
  for (Placement* c : placement_.children_)
    if (auto r = c->object().getComponentInChildren<T>(includeInactive)) return r;
  return {};
}

template <class T>
Ref<T> SceneObject::getComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->placement_.parent_ ? &o->placement_.parent_->object() : nullptr)
    if (auto r = o->getComponent<T>()) return r;
  return {};
}

}  // namespace hw
