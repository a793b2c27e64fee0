// Ref<T>: a reference to a scene object, placement or component that tests false once its
// target is destroyed (or was never set). Refs do not own their target: the world owns every
// object and keeps destroyed ones until the scene is left, so a destroyed behaviour's plain
// fields stay readable through its refs, and references between behaviours never form
// ownership cycles. Engine operations on a destroyed target throw MissingReferenceError, and
// `->` on a reference that was never set (or outlived its scene) does too.
#pragma once

#include <memory>
#include <type_traits>

#include "core/Errors.h"

namespace hw {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : ptr_(p), raw_(p.get()) {}
  // From an object or component owned by the world (anything with shared_from_this).
  Ref(T* raw) {
    if (raw) {
      auto sp = std::static_pointer_cast<T>(raw->shared_from_this());
      ptr_ = sp;
      raw_ = raw;
    }
  }
  Ref(T& raw) : Ref(&raw) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(std::shared_ptr<T>(o.shared())) {}

  explicit operator bool() const { return raw_ && !ptr_.expired() && raw_->alive(); }
  bool alive() const { return static_cast<bool>(*this); }

  // Fails only when nothing is there; a destroyed target is still reachable so its fields
  // can be read. Its engine operations check liveness themselves.
  T* operator->() const {
    if (!raw_ || ptr_.expired()) throw MissingReferenceError("reference is not set");
    return raw_;
  }
  T& operator*() const { return *operator->(); }
  // The target even when destroyed; null when never set or gone with its scene.
  T* get() const { return ptr_.expired() ? nullptr : raw_; }
  std::shared_ptr<T> shared() const { return ptr_.lock(); }

  void reset() {
    ptr_.reset();
    raw_ = nullptr;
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
  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;
};

// Downcast; absent when the target is not a U.
template <class U, class T>
Ref<U> refCast(const Ref<T>& r) {
  return Ref<U>(std::dynamic_pointer_cast<U>(r.shared()));
}

}  // namespace hw
