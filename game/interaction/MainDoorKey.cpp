/*
 * Polls the key's isItemUsed flag and turns it into a lasting unlock.
 */
#include "game/interaction/MainDoorKey.h"

#include "core/FieldCodecs.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/puzzles/InspectItems.h"

namespace hw {

HW_REGISTER(MainDoorKey) {
  HW_FIELD(doorAnimator);
  HW_FIELD(rotate3DObj);
}

void MainDoorKey::update() {
  if (rotate3DObj.last().isItemUsed) isUnlocked = true;
  // Written every frame, so a later relock is undone.
  if (isUnlocked) doorAnimator->isLocked = false;
}

}  // namespace hw
