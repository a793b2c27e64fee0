// Ref<T>: a reference to a scene object, placement or component that tests false once its
// target is destroyed (or was never set).
//
// - `->` and `*` reach a live target only: on a destroyed one, one never set, or one whose
//   scene is gone they throw MissingReferenceError, which fails the calling step. So an
//   engine operation or a field write through a dead reference never succeeds silently.
// - `last()` reads a destroyed target's plain fields (const): the flags of a used key stay
//   readable through the references that remain.
// - Refs do not own their target, so references between behaviours never form ownership
//   cycles. Each Ref is counted on its target (a placement on its object): the world frees
//   a destroyed object or component at the end of a frame once no Ref points at it, and
//   frees everything that is left when the scene is left. A weak pointer tells a Ref whose
//   target was freed that way, so it reads as absent and never dangles.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/Errors.h"

namespace hw {

class Placement;
class SceneObject;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) { bind(p, p.get()); }
  // From an object or component owned by the world (anything with shared_from_this).
  Ref(T* raw) {
    if (raw) bind(std::static_pointer_cast<T>(raw->shared_from_this()), raw);
  }
  Ref(T& raw) : Ref(&raw) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(std::shared_ptr<T>(o.shared())) {}
  Ref(const Ref& o) : ptr_(o.ptr_), raw_(o.raw_), count_(o.count_) { retain(); }
  Ref(Ref&& o) noexcept
      : ptr_(std::move(o.ptr_)), raw_(std::exchange(o.raw_, nullptr)), count_(std::exchange(o.count_, nullptr)) {}
  Ref& operator=(const Ref& o) {
    Ref(o).swap(*this);
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    Ref(std::move(o)).swap(*this);
    return *this;
  }
  ~Ref() { release(); }

  explicit operator bool() const { return raw_ && !ptr_.expired() && raw_->alive(); }
  bool alive() const { return static_cast<bool>(*this); }

  T* operator->() const {
    if (!*this) fail();
    return raw_;
  }
  T& operator*() const { return *operator->(); }
  // The live target, or null.
  T* get() const { return *this ? raw_ : nullptr; }
  // The target also after it was destroyed, for reading its plain fields; throws only when
  // nothing is there (never set, or freed with its scene).
  const T& last() const {
    if (!raw_ || ptr_.expired()) fail();
    return *raw_;
  }
  std::shared_ptr<T> shared() const { return ptr_.lock(); }

  // An object's placement: absent when the object is absent (Ref<SceneObject> only;
  // defined in SceneObject.h).
  Ref<Placement> placement() const requires std::is_same_v<T, SceneObject>;

  void reset() { Ref().swap(*this); }
  void swap(Ref& o) noexcept {
    ptr_.swap(o.ptr_);
    std::swap(raw_, o.raw_);
    std::swap(count_, o.count_);
  }

  // Absent and destroyed references all compare equal to each other.
  template <class U>
  bool operator==(const Ref<U>& o) const {
    bool a = alive(), b = o.alive();
    if (!a || !b) return a == b;
    return static_cast<const void*>(raw_) == static_cast<const void*>(o.get());
  }
  bool operator==(std::nullptr_t) const { return !alive(); }
  bool operator==(const T* raw) const { return raw ? alive() && raw_ == raw : !alive(); }

 private:
  void bind(const std::shared_ptr<T>& p, T* raw) {
    if (!p) return;
    ptr_ = p;
    raw_ = raw;
    count_ = refCounter(raw);  // found next to the target's class (SceneObject.h, Component.h)
    ++*count_;
  }
  // The count lives in the target, which may have been freed with its scene: the weak
  // pointer says whether it is still there.
  void retain() {
    if (count_ && !ptr_.expired()) ++*count_;
  }
  void release() {
    if (count_ && !ptr_.expired()) --*count_;
  }
  [[noreturn]] void fail() const {
    if (raw_ && !ptr_.expired()) throw MissingReferenceError(destroyedMessage(*raw_));
    throw MissingReferenceError("reference is not set");
  }

  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;
  uint32_t* count_ = nullptr;
};

// Downcast; absent when the target is not a U.
template <class U, class T>
Ref<U> refCast(const Ref<T>& r) {
  return Ref<U>(std::dynamic_pointer_cast<U>(r.shared()));
}

}  // namespace hw
