// Shakes the camera around the local position it had when the behaviour was enabled, for
// shakeDuration / decreaseFactor seconds, then pins it back there for as long as it stays
// enabled. It starts disabled; the game manager enables it on game over.
#pragma once

#include "core/World.h"

namespace hw {

class CameraShake : public Behaviour {
 public:
  Ref<Placement> camTransform;
  float shakeDuration = 0;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  Vector3 originalPos;
};

}  // namespace hw
