// The four action buttons: inspect, close, collect and use item. A tap only raises a flag;
// the behaviour that owns the probe's current object sees it in its next step, acts and
// clears it; a use-item tap that no item takes in the frame after it is forgotten. The
// buttons are shown and hidden from the probe's flags and the inspection state that
// inspecting behaviours publish.
#pragma once

#include "core/World.h"

namespace hw {

class Button;
class ObjectTrigger;
class ObjInventory;
class InventoryObj;

class InspectButton : public Behaviour {
 public:
  bool isInspectButtonPressed = false;
  bool isCloseButtonPressed = false;
  bool isCollectButtonPressed = false;
  bool isInspectiongObj = false;
  bool isUseItemButtonPressed = false;
  Ref<Button> inspectBut;
  Ref<Button> closeButton;
  Ref<Button> collectButton;
  Ref<Button> useItemButton;
  Ref<SceneObject> collectImg;
  bool isCollectible = false;

  void InspectButtonPress() { isInspectButtonPressed = true; }
  void CloseButtonPressed() { isCloseButtonPressed = true; }
  void CollectButtonPressed() { isCollectButtonPressed = true; }
  void UseItemBtnPressed() {
    isUseItemButtonPressed = true;
    useTapSeen = false;
  }

  void start() override;
  void update() override;

 private:
  Ref<ObjectTrigger> objTrigger;
  Ref<ObjInventory> objInventory;
  Ref<InventoryObj> inventoryObj;
  // The pending use-item tap has been through one step of this behaviour.
  bool useTapSeen = false;
};

}  // namespace hw
