// Joystick walking along the body's own directions, with gravity and a ground test. It
// tells PlayerAudioManager whether the player walks. Others freeze it by disabling it or
// through isPlayerMovementDisable.
#pragma once

#include "core/World.h"

namespace hw {

class CharacterCapsule;
class Joystick;
class PlayerAudioManager;

class PlayerMovementScript : public Behaviour {
 public:
  Ref<CharacterCapsule> controller;
  float speed = 12;
  float gravity = -9.8f;
  Ref<Placement> groundCheck;
  float groundDistance = 0.4f;
  LayerMask groundMask;
  bool isPlayerMovementDisable = false;

  void start() override;
  void update() override;

  Vector3 fallVelocity() const { return velocity; }
  bool grounded() const { return isGrounded; }

 protected:
  Ref<Joystick> joystick;

 private:
  Vector3 velocity;
  bool isGrounded = false;
  Ref<PlayerAudioManager> playerAudioManager;
};

}  // namespace hw
