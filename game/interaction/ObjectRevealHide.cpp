/*
 * Polls an item's flags and forces object visibility to match, with separate sets for use and for
 * holding.
 */
#include "game/interaction/ObjectRevealHide.h"

#include "core/FieldCodecs.h"
#include "game/interaction/Rotate3DObj.h"

namespace hw {

HW_REGISTER(ObjectRevealHide) {
  HW_FIELD(rotate3DObj);
  HW_FIELD(hideObjects);
  HW_FIELD(showObjects);
  HW_FIELD(showHallObject);
  HW_FIELD(HideHallObject);
}

void ObjectRevealHide::update() {
  if (rotate3DObj.last().isItemUsed) {
    for (auto& o : hideObjects) o->setActive(false);
    for (auto& o : showObjects) o->setActive(true);
  }
  // Use clears isCollected, so these sets are then left as they last were.
  if (rotate3DObj.last().isCollected) {
    for (auto& o : showHallObject) o->setActive(true);
    for (auto& o : HideHallObject) o->setActive(false);
  }
}

}  // namespace hw
