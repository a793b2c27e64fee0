/*
 * Waits in update for the watched note to be inspected, then places and pushes the ball and
 * switches on the laughter object, each only if it is set.
 */
#include "game/inventory/NotesEvents.h"

#include "core/FieldCodecs.h"
#include "engine/physics/RigidBody.h"
#include "game/inventory/rotateNotes.h"

namespace hw {

HW_REGISTER(NotesEvents) {
  HW_FIELD(rotateNotes);
  HW_FIELD(simpleBall);
  HW_FIELD(ballPosinHall);
  HW_FIELD(ballspeed);
  HW_FIELD(babyLaughCollider);
}

void NotesEvents::start() {
  if (babyLaughCollider) babyLaughCollider->setActive(false);
}

void NotesEvents::update() {
  if (!rotateNotes->isInspecting) return;
  // The latch keeps later frames of the same reading from putting the ball back at its start.
  if (simpleBall && !isParanomal) {
    simpleBall->placement().setPosition(ballPosinHall->position());
    simpleBall->getComponent<RigidBody>()->addForce(Vector3(1, 0, 0) * ballspeed);
    ballspeed = 0;
    isParanomal = true;
  }
  if (babyLaughCollider) babyLaughCollider->setActive(true);
}

}  // namespace hw
