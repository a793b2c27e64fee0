/*
 * Runs an AnimatorController as a state machine. evaluate() moves the state's clock, looks for a
 * transition, then applies the clip of the state it ended in and fires the events passed.
 * Parameter values are floats in values_, in the same order as the controller's parameters,
 * whatever their declared type. Values and state each remember the controller they belong to, so
 * assigning another one resets each of them at its next use.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipPlayback.h"

namespace hw {

using PT = AnimatorController::ParameterType;

Animator::Animator() = default;
Animator::~Animator() = default;

// Runs before each lookup by name, so parameters can be set before the first evaluation. The
// getters need it too, hence const with mutable members. Values set under the previous controller
// are dropped.
void Animator::ensureParameters() const {
  if (paramsFor_ == controller.get()) return;
  paramsFor_ = controller.get();
  values_.clear();
  if (controller)
    for (auto& p : controller->parameters) values_.push_back(p.defaultValue);
}

// Returns the index into values_, or -1 if the name can't be used. A Float request also accepts an
// Int parameter, but not the reverse. Names already reported stay in warned_, so a setter called
// each frame doesn't flood the log, even after a change of controller.
int Animator::parameter(const std::string& name, PT type, bool quiet) const {
  ensureParameters();
  int i = controller ? controller->parameterIndex(name) : -1;
  bool typeOk = i >= 0 && (controller->parameters[static_cast<size_t>(i)].type == type ||
                           (type == PT::Float && controller->parameters[static_cast<size_t>(i)].type == PT::Int));
  if (typeOk) return i;
  if (!quiet && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.push_back(name);
    std::string where = alive() ? object().path() : std::string("?");
    std::string file = controller ? "\"" + controller->path + "\"" : std::string("no controller");
    diagnostic("[" + where + "] Animator: " + (i < 0 ? "no parameter \"" : "wrong type for parameter \"") + name +
               "\" in " + file + "; ignored");
  }
  return -1;
}

void Animator::setBool(const std::string& name, bool value) {
  if (int i = parameter(name, PT::Bool); i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::setTrigger(const std::string& name) {
  if (int i = parameter(name, PT::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1;
}
void Animator::resetTrigger(const std::string& name) {
  if (int i = parameter(name, PT::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0;
}
void Animator::setInteger(const std::string& name, int value) {
  if (int i = parameter(name, PT::Int); i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}
void Animator::setFloat(const std::string& name, float value) {
  if (int i = parameter(name, PT::Float); i >= 0) {
    // An Int parameter drops the fraction, so 2.7 is stored as 2 and Equals conditions keep
    // comparing whole numbers.
    if (controller->parameters[static_cast<size_t>(i)].type == PT::Int)
      value = static_cast<float>(static_cast<int>(value));
    values_[static_cast<size_t>(i)] = value;
  }
}
// The first lookup is quiet because the name may belong to a trigger; only the second reports a
// failure.
bool Animator::getBool(const std::string& name) const {
  int i = parameter(name, PT::Bool, true);
  if (i < 0) i = parameter(name, PT::Trigger);
  return i >= 0 && values_[static_cast<size_t>(i)] > 0.5f;
}
int Animator::getInteger(const std::string& name) const {
  int i = parameter(name, PT::Int);
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
float Animator::getFloat(const std::string& name) const {
  int i = parameter(name, PT::Float);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

std::string Animator::currentState() const {
  // Just after a controller change state_ still indexes the old controller's states, so the name
  // stays empty until the next evaluation.
  if (!controller || state_ < 0 || stateFor_ != controller.get()) return "";
  return controller->states[static_cast<size_t>(state_)].name;
}

void Animator::onEnable() { world().system<AnimationSystem>().add(*this); }
void Animator::onDisable() {
  if (auto* s = world().findSystem<AnimationSystem>()) s->remove(*this);
}

void Animator::onDestroy() { bindings_.clear(); }

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  eventTime_ = -1;
}

// All conditions must hold, and an empty list does. Parameter indices are used unchecked: the
// loader resolved them, and evaluate() has filled values_ by now.
bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
  using Test = AnimatorController::Condition::Test;
  for (auto& c : t.conditions) {
    float v = values_[static_cast<size_t>(c.parameter)];
    bool ok = c.test == Test::IsTrue      ? v > 0.5f
              : c.test == Test::Equals    ? v == c.threshold
              : c.test == Test::NotEquals ? v != c.threshold
              : c.test == Test::Greater   ? v > c.threshold
                                          : v < c.threshold;
    if (!ok) return false;
  }
  return true;
}

// There is one binding per clip, created on first use, so states that share a clip share its
// binding.
ClipBinding* Animator::binding(const std::shared_ptr<const AnimationClip>& clip) {
  for (auto& b : bindings_)
    if (&b->clip() == clip.get()) return b.get();
  bindings_.push_back(std::make_unique<ClipBinding>(clip, object(), *this));
  return bindings_.back().get();
}

void Animator::evaluate(float dt) {
  if (!controller) return;
  ensureParameters();
  const AnimatorController& c = *controller;
  if (stateFor_ != &c) {
    // A new controller starts over in its default state.
    stateFor_ = &c;
    bindings_.clear();
    // dt isn't added on this path, so the default state starts at time 0.
    enter(c.defaultState);
  } else {
    time_ += dt * c.states[static_cast<size_t>(state_)].speed;
  }

  // At most one transition a frame; "any state" transitions are tried first.
  for (int pass = 0; pass < 2; ++pass) {
    bool taken = false;
    for (auto& t : c.transitions) {
      // The first pass takes only transitions with from -1 and skips those leading to the current
      // state; otherwise a condition that stays true would restart that state each frame. The
      // second pass takes those leaving the current state.
      if (pass == 0 ? (t.from != -1 || t.to == state_) : t.from != state_) continue;
      if (t.hasExitTime) {
        const auto& s = c.states[static_cast<size_t>(state_)];
        float length = s.clip ? s.clip->length : 0;
        // A state without a clip, or with one of zero length, counts as long finished. The value
        // isn't wrapped for loops: with a clip of 2 seconds, exitTime 1.5 is reached after 3
        // seconds of state time.
        float normalized = length > 0 ? time_ / length : 1e9f;
        if (normalized < t.exitTime) continue;
      }
      if (!conditionsHold(t)) continue;
      // Triggers are cleared only by the transition that is taken. One that fails on another
      // condition leaves them set for a later frame.
      for (auto& cond : t.conditions)
        if (c.parameters[static_cast<size_t>(cond.parameter)].type == PT::Trigger)
          values_[static_cast<size_t>(cond.parameter)] = 0;
      enter(t.to);
      taken = true;
      break;
    }
    if (taken) break;
  }

  const auto& s = c.states[static_cast<size_t>(state_)];
  // A state without a clip writes nothing, so the object keeps the values it last had.
  if (!s.clip) return;
  ClipBinding* b = binding(s.clip);
  float local = clipTime(*s.clip, time_, s.loop);
  b->apply(local);
  if (s.loop && s.clip->length > 0 && local < eventTime_) {
    b->fireEvents(eventTime_, s.clip->length);  // wrapped: the rest of the pass, then the new one
    eventTime_ = -1;
  }
  // If the clip time hasn't moved, as with speed 0, events already fired aren't fired again.
  if (local > eventTime_ || eventTime_ < 0) b->fireEvents(eventTime_, local);
  eventTime_ = local;
}

HW_REGISTER(Animator) { HW_FIELD(controller); }

}  // namespace hw
