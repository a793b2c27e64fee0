// Drives a scene object through an animation controller's states. Parameters are set by
// name; the controller evaluates in the animation step, after the behaviours and sequences
// of the frame, and writes only the properties its current clip animates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "engine/animation/AnimatorController.h"

namespace hw {

class ClipBinding;

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  std::shared_ptr<const AnimatorController> controller;

  // An unknown name, or one of another type, is ignored with one diagnostic.
  void setBool(const std::string& name, bool value);
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  void setInteger(const std::string& name, int value);
  void setFloat(const std::string& name, float value);
  bool getBool(const std::string& name) const;
  int getInteger(const std::string& name) const;
  float getFloat(const std::string& name) const;

  // The current state's name ("" before the first evaluation or without a controller).
  std::string currentState() const;
  // Seconds spent in the current state, scaled by its speed.
  float stateTime() const { return time_; }

  void onEnable() override;
  void onDisable() override;
  // Drops the bindings: their Refs into this object would keep it from being freed.
  void onDestroy() override;
  void evaluate(float dt);

 private:
  void ensureParameters() const;
  int parameter(const std::string& name, AnimatorController::ParameterType type, bool quiet = false) const;
  void enter(int state);
  bool conditionsHold(const AnimatorController::Transition& t) const;
  ClipBinding* binding(const std::shared_ptr<const AnimationClip>& clip);

  mutable const AnimatorController* paramsFor_ = nullptr;
  mutable std::vector<float> values_;
  mutable std::vector<std::string> warned_;
  int state_ = -1;
  float time_ = 0;
  float eventTime_ = -1;  // last clip time whose events have fired
  const AnimatorController* stateFor_ = nullptr;
  std::vector<std::unique_ptr<ClipBinding>> bindings_;
};

}  // namespace hw
