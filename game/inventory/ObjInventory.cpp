/*
 * Opens and closes the inventory panel together with the player's freeze, and lines the stored
 * objects up on their slot objects every frame. Because update works from the list as it stands,
 * code that changes inventoryItems directly needs no further call here.
 */
#include "game/inventory/ObjInventory.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

HW_REGISTER(ObjInventory) {
  HW_FIELD(isAnBtnPsd);
  HW_FIELD(inventAnim);
  HW_FIELD(slots);
  HW_FIELD(invTransf);
  HW_OP(InvButtonPressed);
  HW_OP(InvButtonClosed);
}

void ObjInventory::start() {
  fPSController = world().findFirst<FPSController>();
  playerMovementScript = world().findFirst<PlayerMovementScript>();
}

void ObjInventory::InvButtonPressed() {
  inventAnim->setBool("isNoteClicked", true);
  freezePlayer(fPSController, playerMovementScript);
  // InventoryObj turns the chosen item only while this flag is set.
  isAnBtnPsd = true;
}

void ObjInventory::InvButtonClosed() {
  inventAnim->setBool("isNoteClicked", false);
  isAnBtnPsd = false;
  releasePlayer(fPSController, playerMovementScript);
}

void ObjInventory::update() {
  // Stored object k sits on slot k: after a removal the rest move down to close the gap.
  for (size_t k = 0; k < inventoryItems.size(); ++k) {
    // The list index picks the slot: if item 1 of three is removed, the former item 2 moves to
    // slot 1.
    Placement& slot = at(invTransf, static_cast<long long>(k))->placement();
    Placement& item = inventoryItems[k]->placement();
    item.setPosition(slot.position());
    item.setParent(&slot);
  }
}

}  // namespace hw
