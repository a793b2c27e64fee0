/*
 * Applies this frame's drags to an object's rotation, one touch after another, so two moving
 * fingers add their turns.
 */
#include "game/interaction/TurnWithFingers.h"

#include "core/SceneObject.h"
#include "engine/input/Input.h"

namespace hw {

void turnWithFingers(World& world, Placement& target, const Placement& camera, float rate) {
  for (const Touch& t : Input::touches(world)) {
    if (t.phase != TouchPhase::Moved) continue;
    // The rate counts squared: at 0.5, 10 pixels turn 2.5 degrees.
    target.rotate(camera.up(), -(t.deltaPosition.x * rate * rate), Space::World);
    target.rotate(-camera.right(), -(t.deltaPosition.y * rate * rate), Space::World);
  }
}

}  // namespace hw
