// Touch look: one finger on the right half of the screen turns the body (horizontal drag)
// and tilts the camera (vertical drag). Others freeze the view through cameraSensitivity
// (0 = frozen, released with 10) or isCamDisable.
#pragma once

#include "core/World.h"

namespace hw {

class CharacterCapsule;

class FPSController : public Behaviour {
 public:
  Ref<Placement> cameraTransform;
  float cameraSensitivity = 10;
  bool isCamDisable = false;
  Ref<CharacterCapsule> controller;

  // Toggles between standing (capsule height 3.8) and crouching (1.9).
  void Crouch();

  void start() override;
  void update() override;

 private:
  int rightFingerId = -1;
  float halfScreenWidth = 0;
  Vector2 lookInput;
  float cameraPitch = 0;
  bool crouching = false;
};

}  // namespace hw
