// The inventory panel: the stored objects (the 3D objects themselves, each parented to one
// of seven slot objects), opening and closing, and the open flag others read. Collectors
// store and remove objects directly on inventoryItems and slots.
#pragma once

#include <vector>

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

class Animator;
class FPSController;
class PlayerMovementScript;

class ObjInventory : public Behaviour {
 public:
  bool isAnBtnPsd = false;
  Ref<Animator> inventAnim;
  // One flag per stored object; only its length is read (by the strip's scrolling).
  std::vector<bool> slots;
  std::vector<Ref<SceneObject>> inventoryItems;

  // Opens the panel and freezes the player.
  void InvButtonPressed();
  // Closes the panel and releases the player (look gain 10).
  void InvButtonClosed();

  void start() override;
  void update() override;

 private:
  HW_DESCRIBED(ObjInventory);
  int slotsLength = 7;
  Ref<FPSController> fPSController;
  Ref<PlayerMovementScript> playerMovementScript;
  std::vector<Ref<SceneObject>> invTransf;
};

}  // namespace hw
