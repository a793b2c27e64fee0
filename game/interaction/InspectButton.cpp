#include "game/interaction/InspectButton.h"

#include "core/FieldCodecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/inventory/InventoryObj.h"
#include "game/inventory/ObjInventory.h"

namespace hw {

HW_REGISTER(InspectButton) {
  t.field("isInspectButtonPressed", &InspectButton::isInspectButtonPressed);
  t.field("isCloseButtonPressed", &InspectButton::isCloseButtonPressed);
  t.field("isCollectButtonPressed", &InspectButton::isCollectButtonPressed);
  t.field("isInspectiongObj", &InspectButton::isInspectiongObj);
  t.field("isUseItemButtonPressed", &InspectButton::isUseItemButtonPressed);
  t.field("inspectBut", &InspectButton::inspectBut);
  t.field("closeButton", &InspectButton::closeButton);
  t.field("collectButton", &InspectButton::collectButton);
  t.field("useItemButton", &InspectButton::useItemButton);
  t.field("collectImg", &InspectButton::collectImg);
  t.field("isCollectible", &InspectButton::isCollectible);
  t.op("InspectButtonPress", &InspectButton::InspectButtonPress);
  t.op("CloseButtonPressed", &InspectButton::CloseButtonPressed);
  t.op("CollectButtonPressed", &InspectButton::CollectButtonPressed);
  t.op("UseItemBtnPressed", &InspectButton::UseItemBtnPressed);
}

void showButton(const Ref<Button>& button, bool shown) {
  Ref<Image> image = button->object().getComponent<Image>();
  image->setEnabled(shown);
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
  // A use-item tap with nothing chosen for use is forgotten.
  if (!inventoryObj->InvTriggerObject) isUseItemButtonPressed = false;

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
