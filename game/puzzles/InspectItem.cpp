/*
 * Toggles a door while the shared ObjectTrigger reports a hit: the new state is worked out once
 * from isOn, then given to the animator, the flag and the box collider, whose trigger mode lets
 * the player through.
 */
#include "game/puzzles/InspectItem.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "game/interaction/ObjectTrigger.h"

namespace hw {

HW_REGISTER(InspectItem) {
  HW_FIELD(AssetAnimator);
  HW_FIELD(isOn);
  HW_FIELD(asset);
  HW_OP(DoorOpenClose);
}

void InspectItem::start() { objTrigger = world().findFirst<ObjectTrigger>(); }

void InspectItem::DoorOpenClose() {
  if (!objTrigger->isTrigger) return;
  bool open = !isOn;
  AssetAnimator->setBool("isDoorOpen", open);
  isOn = open;
  asset->getComponent<BoxCollider>()->isTrigger = open;
}

}  // namespace hw
