/*
 * Moves the slot strip towards a target position while j tracks the centred slot. Left and Right
 * only set the target and a flag; update does the moving, clears the flags on arrival and enables
 * the arrows that still have a slot to go to.
 */
#include "game/inventory/InventorySystem.h"

#include "core/FieldCodecs.h"
#include "engine/ui/Button.h"
#include "game/inventory/ObjInventory.h"

namespace hw {

HW_REGISTER(InventorySystem) {
  HW_FIELD(direction);
  HW_FIELD(inventory);
  HW_FIELD(right);
  HW_FIELD(left);
  HW_FIELD(objInventory);
  HW_OP(Left);
  HW_OP(Right);
}

void InventorySystem::start() {
  objInventory = world().findFirst<ObjInventory>();
  invSlot = 0;
  j = 0;
  Pos = inventory->localPosition();
}

// A new step starts from wherever the strip is now, not from the previous target.
void InventorySystem::Left() {
  if (j > 0) {
    Pos = inventory->localPosition() + Vector3(direction, 0, 0);
    --j;
  }
  isLeft = true;
}

void InventorySystem::Right() {
  if (j < invSlot) {
    Pos = inventory->localPosition() - Vector3(direction, 0, 0);
    ++j;
  }
  isRight = true;
}

void InventorySystem::update() {
  // Index of the last slot; with no slots it is -1, so at j = 0 both arrows are off.
  invSlot = static_cast<int>(objInventory->slots.size()) - 1;
  if (isLeft || isRight) {
    Vector3 current = inventory->localPosition();
    // With 8 units to go the strip has 4, then 2, then 1 left.
    inventory->setLocalPosition(current + (Pos - current) * 0.5f);
  }
  if (Vector3::approximatelyEqual(inventory->localPosition(), Pos)) {
    isLeft = false;
    isRight = false;
  }
  left->interactable = j > 0;
  right->interactable = j < invSlot;
}

}  // namespace hw
