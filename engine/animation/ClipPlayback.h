// One clip bound to the object it animates: resolves the curves' objects, components and
// fields once, then writes sampled values and fires the clip's events (internal).
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "core/SceneObject.h"

namespace hw {

class ClipBinding {
 public:
  // `owner` is the component whose moment failures are noted against (the animator, the
  // animation component or the cut-scene player).
  ClipBinding(std::shared_ptr<const AnimationClip> clip, SceneObject& root, Component& owner);

  const AnimationClip& clip() const { return *clip_; }
  // Writes every animated property at time t (already wrapped or clamped by the caller).
  void apply(float t);
  // Calls the events whose time lies in (from, to]; from < 0 includes events at time 0.
  void fireEvents(float from, float to);

 private:
  struct Target {
    Ref<SceneObject> object;
    bool position = false, rotation = false, scale = false;
    Vector3 p, e, s;
  };
  struct Channel {
    const AnimationCurve* curve;
    int target;  // index into targets_; -1 when unresolved
    Ref<Component> component;
    const FieldInfo* field = nullptr;
  };
  struct Call {
    const AnimationEvent* event;
    Ref<Component> target;
    const OperationInfo* op = nullptr;
    Argument argument;
  };

  std::shared_ptr<const AnimationClip> clip_;
  Ref<Component> owner_;
  std::vector<Target> targets_;
  std::vector<Channel> channels_;
  std::vector<Call> calls_;
};

// A clip's local time for an unwrapped playing time: wrapped when looping, else clamped.
float clipTime(const AnimationClip& clip, float t, bool loop);

}  // namespace hw
