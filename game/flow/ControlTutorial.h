// The two-step controls help: walking first, then looking; its button hides both and the
// backdrop. It never holds the player.
#pragma once

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

class ControlTutorial : public Behaviour {
 public:
  Ref<SceneObject> movementTut;
  Ref<SceneObject> lookTut;
  Ref<SceneObject> bgImage;

  void MovementTut();

 private:
  HW_DESCRIBED(ControlTutorial);
  int i = 0;
};

}  // namespace hw
