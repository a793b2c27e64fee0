#include "game/player/PlayerMovementScript.h"

#include "core/FieldCodecs.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Joystick.h"
#include "game/player/PlayerAudioManager.h"

namespace hw {

HW_REGISTER(PlayerMovementScript) {
  HW_FIELD(controller);
  HW_FIELD(speed);
  HW_FIELD(gravity);
  HW_FIELD(groundCheck);
  HW_FIELD(groundDistance);
  HW_FIELD(groundMask);
  HW_FIELD(isPlayerMovementDisable);
}

void PlayerMovementScript::start() {
  joystick = world().findFirst<Joystick>();
  playerAudioManager = world().findFirst<PlayerAudioManager>();
}

void PlayerMovementScript::update() {
  if (isPlayerMovementDisable) return;
  const float dt = world().time().deltaTime;

  isGrounded = Physics::checkSphere(world(), groundCheck->position(), groundDistance, groundMask);
  // Keeps the capsule pressed to the floor without building up fall speed.
  if (isGrounded && velocity.y < 0) velocity.y = -2;

  const float h = joystick->horizontal();
  const float v = joystick->vertical();
  Placement& body = placement();
  controller->move((body.right() * h + body.forward() * v) * (speed * dt));

  velocity.y += gravity * dt;
  controller->move(velocity * dt);

  // Signed on purpose: walking only backwards or only to the left makes no footsteps.
  playerAudioManager->isWalking = v > 0.1f || h > 0.1f;
}

}  // namespace hw
