/*
 * Each press advances a counter: 0 swaps the walking help for the looking help, 1 clears
 * everything, and 2 ignores further presses.
 */
#include "game/flow/ControlTutorial.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(ControlTutorial) {
  HW_FIELD(movementTut);
  HW_FIELD(lookTut);
  HW_FIELD(bgImage);
  HW_OP(MovementTut);
}

void ControlTutorial::MovementTut() {
  if (i == 0) {
    movementTut->setActive(false);
    lookTut->setActive(true);
    i = 1;
  } else if (i == 1) {
    lookTut->setActive(false);
    bgImage->setActive(false);
    i = 2;
  }
}

}  // namespace hw
