// Picks the item chosen for use, the stored object at the centre of the panel camera's
// view, and turns it with the finger while the panel is open.
#pragma once

#include "core/World.h"

namespace hw {

class Camera;
class ObjInventory;

class InventoryObj : public Behaviour {
 public:
  Ref<Camera> cam;
  Ref<SceneObject> InvTriggerObject;
  float rotationRate = 10;

  void start() override;
  void update() override;

 private:
  Ray ray;
  Ref<ObjInventory> objInventory;
};

}  // namespace hw
