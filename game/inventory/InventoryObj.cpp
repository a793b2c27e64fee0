/*
 * Casts a ray from the middle of the camera's view each frame, remembers the tagged object it
 * meets, and passes that object to turnWithFingers while ObjInventory reports its panel open.
 */
#include "game/inventory/InventoryObj.h"

#include "core/FieldCodecs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/interaction/TurnWithFingers.h"
#include "game/inventory/ObjInventory.h"

namespace hw {

HW_REGISTER(InventoryObj) {
  HW_FIELD(cam);
  HW_FIELD(rotationRate);
}

void InventoryObj::start() { objInventory = world().findFirst<ObjInventory>(); }

void InventoryObj::update() {
  ray = cam->viewportPointToRay({0.5f, 0.5f, 0});
  std::optional<RaycastHit> hit = Physics::raycast(world(), ray, 15.0f, LayerMask::all());
  // A miss clears the choice, but a hit on an object without the tag keeps the previous one.
  if (!hit)
    InvTriggerObject.reset();
  else if (hit->object->compareTag("Interactable"))
    InvTriggerObject = Ref<SceneObject>(*hit->object);

  if (InvTriggerObject && objInventory->isAnBtnPsd)
    turnWithFingers(world(), InvTriggerObject->placement(), cam->placement(), rotationRate);
}

}  // namespace hw
