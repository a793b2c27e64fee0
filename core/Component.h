// Components are attached to scene objects; behaviours are the components with moments
// that the engine calls each frame (the game's own classes derive from Behaviour).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Ref.h"

namespace hw {

class SceneObject;
class Placement;
class World;
class Sequence;
struct TypeInfo;

// Defined by the engine facilities that deliver them.
class Collider;
struct Collision;
struct PointerEventData;
class RenderTarget;

class Behaviour;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  bool alive() const { return !destroyed_; }
  // The owning object; throws MissingReferenceError once this component is destroyed.
  // Behaviours call these every frame, so they inline (placement(), world() and
  // isActiveAndEnabled() in SceneObject.h).
  SceneObject& object() const {
    if (destroyed_ || !owner_) [[unlikely]]
      failDestroyed();
    return *owner_;
  }
  Placement& placement() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  // Enabling an enabled component or disabling a disabled one changes nothing; either
  // fails with MissingReferenceError once the component is destroyed.
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  uint64_t serial() const { return serial_; }
  // How many Refs point at this component; a destroyed one is freed when none do.
  uint32_t refCount() const { return refs_; }
  // The registered type name, or the C++ name when the type is not registered.
  std::string typeName() const;
  const TypeInfo* typeInfo() const;

  // Lifecycle moments, called by the world inside its guard. onEnable and onDisable also
  // follow the object's activation and destruction, so engine components join and leave
  // their systems there.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // This component as a behaviour or a collider, or null: what the frame's own loops ask of
  // every component of an object, without a dynamic_cast's search of the class tree.
  virtual Behaviour* asBehaviour() { return nullptr; }
  virtual Collider* asCollider() { return nullptr; }

 private:
  friend class SceneObject;
  friend class World;
  friend uint32_t* refCounter(Component* c) { return &c->refs_; }
  [[noreturn]] void failDestroyed() const;
  // Valid while !destroyed_; a component destroyed on its own loses it (see object()).
  SceneObject* owner_ = nullptr;
  uint64_t serial_ = 0;
  uint32_t refs_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool destroyed_ = false;
  bool destroyPending_ = false;
};

// What a failed operation on a destroyed component says (see Ref).
std::string destroyedMessage(const Component& c);

class Behaviour : public Component {
 public:
  // Start runs once before the first every-frame, contact or pointer moment.
  virtual void start() {}
  // The default marks the behaviour as having no per-frame moment, so it leaves the
  // per-frame list after one call: idle objects cost nothing per frame.
  virtual void update() { hasUpdate_ = false; }

  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(Collision& /*collision*/) {}
  virtual void onCollisionExit(Collision& /*collision*/) {}

  virtual void onPointerDown(PointerEventData& /*e*/) {}
  virtual void onPointerUp(PointerEventData& /*e*/) {}
  virtual void onBeginDrag(PointerEventData& /*e*/) {}
  virtual void onDrag(PointerEventData& /*e*/) {}
  virtual void onEndDrag(PointerEventData& /*e*/) {}
  virtual void onDeselect() {}

  // After the camera on this object renders: only what is copied to `destination` shows.
  virtual void onRenderImage(RenderTarget& /*source*/, RenderTarget& /*destination*/) {}
  // Immediate-mode drawing on the screen. Like update(), the default marks the behaviour as
  // not drawing, so it leaves the list of drawing behaviours after one call.
  virtual void onGUI() { hasGUI_ = false; }

  bool started() const { return started_; }
  Behaviour* asBehaviour() final { return this; }

  // Starts a timed sequence owned by this behaviour; runs its body up to the first wait
  // inside this call. Fails with MissingReferenceError when the object is inactive.
  void startSequence(Sequence sequence);

 private:
  friend class World;
  bool started_ = false;
  bool hasUpdate_ = true;
  bool hasGUI_ = true;
  bool startQueued_ = false;
  int liveSequences_ = 0;  // next to the flags: the behaviour stays 64 bytes
  uint64_t enabledInUpdateStamp_ = 0;
};

}  // namespace hw
