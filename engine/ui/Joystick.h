// The on-screen stick: a rectangle (its background) with a handle child. It follows its own
// finger: a touch that begins on it (or anywhere on the left half of the screen with
// captureLeftHalf) is held by finger id until it ends. Axes are -1..1, 0 while released;
// the keyboard stick (W/A/S/D, arrows) and a gamepad's left stick push it while no finger
// holds it. Deactivating its object releases it.
#pragma once

#include <cstdint>

#include "core/Component.h"
#include "core/Ref.h"
#include "engine/ui/RectPlacement.h"

namespace hw {

class Joystick : public Component {
 public:
  // How far the handle travels, as a fraction of the background's half size.
  float handleRange = 1;
  // Deflections shorter than this read 0.
  float deadZone = 0;
  bool captureLeftHalf = false;
  Ref<RectPlacement> handle;  // the handle image; the first child with a rectangle if unset

  float horizontal() const { return input_.x; }
  float vertical() const { return input_.y; }
  Vector2 direction() const { return input_; }
  bool held() const { return finger_ != kNoFinger; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class UiSystem;
  static constexpr int64_t kNoFinger = INT64_MIN;
  void release();
  int64_t finger_ = kNoFinger;
  Vector2 origin_;  // pixels: where deflection is measured from
  Vector2 input_;
};

}  // namespace hw
