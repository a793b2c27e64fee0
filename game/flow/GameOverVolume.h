// A stand-in for a game-ending scare: the player walking into its trigger volume sets the
// game manager's isGameOver, on every entry.
#pragma once

#include "core/World.h"

namespace hw {

class GameManager;

class GameOverVolume : public Behaviour {
 public:
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Ref<GameManager> gameManager;
};

}  // namespace hw
