#include "game/interaction/InspectButton.h"

#include "core/FieldCodecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ShowButton.h"
#include "engine/ui/Image.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/inventory/InventoryObj.h"
#include "game/inventory/ObjInventory.h"

namespace hw {

HW_REGISTER(InspectButton) {
  HW_FIELD(isInspectButtonPressed);
  HW_FIELD(isCloseButtonPressed);
  HW_FIELD(isCollectButtonPressed);
  HW_FIELD(isInspectiongObj);
  HW_FIELD(isUseItemButtonPressed);
  HW_FIELD(inspectBut);
  HW_FIELD(closeButton);
  HW_FIELD(collectButton);
  HW_FIELD(useItemButton);
  HW_FIELD(collectImg);
  HW_FIELD(isCollectible);
  HW_OP(InspectButtonPress);
  HW_OP(CloseButtonPressed);
  HW_OP(CollectButtonPressed);
  HW_OP(UseItemBtnPressed);
}

void InspectButton::start() {
  objTrigger = world().findFirst<ObjectTrigger>();
  objInventory = world().findFirst<ObjInventory>();
  inventoryObj = world().findFirst<InventoryObj>();
  // The buttons may outlive this behaviour: through a Ref, a later click fails instead of
  // writing into memory that is gone.
  Ref<InspectButton> self(this);
  inspectBut->onClick.addListener([self] { self->InspectButtonPress(); });
  closeButton->onClick.addListener([self] { self->CloseButtonPressed(); });
  collectButton->onClick.addListener([self] { self->CollectButtonPressed(); });
  useItemButton->onClick.addListener([self] { self->UseItemBtnPressed(); });
}

void InspectButton::update() {
  // A use-item tap is forgotten with nothing chosen for use or the panel closed, and when
  // no item took it in the frame of the tap: left pending, it would use the item later, as
  // soon as the probe came to rest on the item's place of use.
  if (!inventoryObj->InvTriggerObject || !objInventory->isAnBtnPsd || useTapSeen) isUseItemButtonPressed = false;
  useTapSeen = isUseItemButtonPressed;

  showButton(inspectBut, objTrigger->isTrigger && objTrigger->isInteractable && !isInspectiongObj);

  if (isInspectiongObj) {
    showButton(closeButton, true);
    if (isCollectible) {
      showButton(collectButton, true);
      collectImg->setActive(true);
    }
  } else {
    showButton(closeButton, false);
    showButton(collectButton, false);
    collectImg->setActive(false);
  }

  // With nothing chosen the button keeps its last interactable state.
  if (inventoryObj->InvTriggerObject)
    useItemButton->interactable = inventoryObj->InvTriggerObject->compareTag("Interactable");
}

}  // namespace hw
