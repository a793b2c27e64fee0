#include "game/interaction/RoomObjectsManager.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "game/interaction/Rotate3DObj.h"

namespace hw {

HW_REGISTER(RoomObjectsManager) {
  HW_FIELD(toyRotate3D);
  HW_FIELD(KnifeRotate3D);
  HW_FIELD(doorInspectItem);
}

void RoomObjectsManager::update() {
  // No latch: every frame with both held starts its own wait.
  if (toyRotate3D.last().isCollected && KnifeRotate3D.last().isCollected) startSequence(Wait());
}

Sequence RoomObjectsManager::Wait() {
  co_await wait(5.0f);
  doorInspectItem->getComponent<Animator>()->setBool("isDoorOpen", true);
}

}  // namespace hw
