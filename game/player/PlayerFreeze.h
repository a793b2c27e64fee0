// Holding the player still, in the game's three ways, and hiding the on-screen controls while
// held. Callers find the look, the walk and the controls once at start and pass them in:
// nothing here looks anything up, and a missing one fails the caller's step as usual.
//
//   inspection, panels, game over:   freezePlayer / releasePlayer
//   carousel, door-lock puzzle:      setPlayerControlsDisabled(look, walk, true / false)
//   ghost events:                    saved = playerPace(look, walk) at start,
//                                    setPlayerPace(look, walk, {}) ... (look, walk, saved)
#pragma once

#include "core/World.h"

namespace hw {

class FPSController;
class PlayerMovementScript;

// The look gain to 0 (touches are still tracked) and the walk behaviour disabled.
void freezePlayer(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk);
// Look gain 10, whatever the scene configured, and the walk behaviour enabled again.
void releasePlayer(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk);

// The flag pair isCamDisable / isPlayerMovementDisable: the look and walk steps do not run.
void setPlayerControlsDisabled(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk, bool disabled);

// The walk speed and the look gain; the default value stands the player still.
struct PlayerPace {
  float speed = 0;
  float cameraSensitivity = 0;
};
PlayerPace playerPace(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk);
void setPlayerPace(const Ref<FPSController>& look, const Ref<PlayerMovementScript>& walk, PlayerPace pace);

// The on-screen joystick and inventory button, by their tags.
constexpr const char* kJoystickTag = "Joystick";
constexpr const char* kInventoryButtonTag = "InventoryButton";
// Both found by tag (absent when there is none), for a start moment.
void findOnScreenControls(World& world, Ref<SceneObject>& joystick, Ref<SceneObject>& inventoryButton);
// Activates or deactivates both; inspecting behaviours hide them while they hold the player.
void showOnScreenControls(const Ref<SceneObject>& joystick, const Ref<SceneObject>& inventoryButton, bool shown);

}  // namespace hw
