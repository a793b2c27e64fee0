/*
 * Stops and restarts the player by writing to the look and walk behaviours directly, with no state
 * kept here. The three ways touch different members, so each hold needs its own matching release:
 * clearing the disable flags does not bring back a gain that freezePlayer set to 0.
 */
#include "game/player/PlayerFreeze.h"

#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

namespace {
// The look gain every release writes back.
constexpr float kReleasedCameraSensitivity = 10;
}  // namespace

void freezePlayer(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk) {
  look->cameraSensitivity = 0;
  // With the behaviour disabled its update stops, so gravity pauses along with the joystick walk.
  walk->setEnabled(false);
}

void releasePlayer(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk) {
  look->cameraSensitivity = kReleasedCameraSensitivity;
  walk->setEnabled(true);
}

void setPlayerControlsDisabled(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk, bool disabled) {
  look->isCamDisable = disabled;
  walk->isPlayerMovementDisable = disabled;
}

PlayerPace playerPace(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk) {
  return {walk->speed, look->cameraSensitivity};
}

// Only the numbers change: at speed 0 the walk still runs its ground test and gravity. Read the
// pace to restore before calling this with zeros.
void setPlayerPace(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk, PlayerPace pace) {
  walk->speed = pace.speed;
  look->cameraSensitivity = pace.cameraSensitivity;
}

void findOnScreenControls(World& world, Ref<SceneObject>& joystick, Ref<SceneObject>& inventoryButton) {
  joystick = world.findWithTag(kJoystickTag);
  inventoryButton = world.findWithTag(kInventoryButtonTag);
}

void showOnScreenControls(const Ref<SceneObject>& joystick, const Ref<SceneObject>& inventoryButton, bool shown) {
  joystick->setActive(shown);
  inventoryButton->setActive(shown);
}

}  // namespace hw
