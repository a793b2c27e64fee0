/*
 * Raises a flag when an object tagged "Player" enters; the game manager's own update does the
 * rest.
 */
#include "game/flow/GameOverVolume.h"

#include "core/FieldCodecs.h"
#include "engine/physics/Collider.h"
#include "game/flow/GameManager.h"

namespace hw {

HW_REGISTER(GameOverVolume) {}

void GameOverVolume::start() { gameManager = world().findFirst<GameManager>(); }

void GameOverVolume::onTriggerEnter(Collider& other) {
  if (other.object().compareTag("Player")) gameManager->isGameOver = true;
}

}  // namespace hw
