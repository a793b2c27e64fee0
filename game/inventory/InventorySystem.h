// Scrolls the strip that carries the slots one slot step left or right with the arrow
// buttons, halving the remaining distance each frame.
#pragma once

#include "core/World.h"

namespace hw {

class Button;
class ObjInventory;

class InventorySystem : public Behaviour {
 public:
  float direction = 1;
  Ref<Placement> inventory;
  bool isLeft = false;
  bool isRight = false;
  Ref<Button> right;
  Ref<Button> left;
  // Found at start; a value set by the scene is replaced.
  Ref<ObjInventory> objInventory;

  void Left();
  void Right();
  int centredSlot() const { return j; }

  void start() override;
  void update() override;

 private:
  Vector3 Pos;
  int invSlot = 0;
  int j = 0;
};

}  // namespace hw
