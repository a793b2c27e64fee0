/*
 * Jolts a placement to random points around a rest position while time remains, then holds it at
 * rest.
 */
#include "game/flow/CameraShake.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(CameraShake) {
  HW_FIELD(camTransform);
  HW_FIELD(shakeDuration);
  HW_FIELD(shakeAmount);
  HW_FIELD(decreaseFactor);
}

void CameraShake::awake() {
  if (!camTransform) camTransform = Ref<Placement>(&placement());
}

// Taken again on each enable, so the camera must be at rest then.
void CameraShake::onEnable() { originalPos = camTransform->localPosition(); }

void CameraShake::update() {
  if (shakeDuration > 0) {
    // Offsets start from originalPos, so jolts never add up.
    camTransform->setLocalPosition(originalPos + world().random().insideUnitSphere() * shakeAmount);
    shakeDuration -= world().time().deltaTime * decreaseFactor;
  } else {
    shakeDuration = 0;
    camTransform->setLocalPosition(originalPos);
  }
}

}  // namespace hw
