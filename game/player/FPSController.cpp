#include "game/player/FPSController.h"

#include "core/FieldCodecs.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/flow/PlayerSettings.h"

namespace hw {

HW_REGISTER(FPSController) {
  HW_FIELD(cameraTransform);
  HW_FIELD(cameraSensitivity);
  HW_FIELD(isCamDisable);
  HW_FIELD(controller);
  HW_OP(Crouch);
}

void FPSController::start() {
  rightFingerId = -1;
  // Whole pixels: an odd width drops the half pixel. Fixed for the rest of the scene.
  halfScreenWidth = static_cast<float>(Screen::width(world()) / 2);
  controller = world().findFirst<CharacterCapsule>();
}

void FPSController::Crouch() {
  crouching = !crouching;
  controller->height = crouching ? 1.9f : 3.8f;
}

void FPSController::update() {
  if (isCamDisable) return;
  // The player's sensitivity setting scales the look on top of the scene's own gain.
  const float gain = cameraSensitivity * lookSensitivity(world()) * world().time().deltaTime;
  for (const Touch& t : Input::touches(world())) {
    switch (t.phase) {
      case TouchPhase::Began:
        // The middle column and the left half belong to the joystick.
        if (t.position.x > halfScreenWidth && rightFingerId == -1) rightFingerId = static_cast<int>(t.fingerId);
        break;
      case TouchPhase::Moved:
        if (t.fingerId == rightFingerId) lookInput = t.deltaPosition * gain;
        break;
      case TouchPhase::Stationary:
        if (t.fingerId == rightFingerId) lookInput = Vector2(0, 0);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (t.fingerId == rightFingerId) rightFingerId = -1;
        break;
    }
  }
  if (rightFingerId == -1) return;
  // Dragging up looks up (negative pitch); dragging right turns the body right.
  cameraPitch = mathf::clamp(cameraPitch - lookInput.y, -90.0f, 90.0f);
  cameraTransform->setLocalRotation(Quaternion::angleAxis(cameraPitch, Vector3::right()));
  placement().rotate(Vector3::up(), lookInput.x, Space::Self);
}

}  // namespace hw
