// Holds the game-over panel (Restart, Main menu), inactive until the game is lost.
#pragma once

#include "core/World.h"

namespace hw {

class GameManageUI : public Behaviour {
 public:
  Ref<SceneObject> gameOverUi;
};

}  // namespace hw
