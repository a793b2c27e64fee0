/*
 * Shows and hides a reading panel and switches the player's walk component the opposite way, with
 * isNotesActive guarding both directions against repeated calls.
 */
#include "game/inventory/Notes.h"

#include "core/FieldCodecs.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

HW_REGISTER(Notes) {
  HW_FIELD(isNotesActive);
  HW_FIELD(notes);
  HW_FIELD(gameController);
  HW_OP(ReadNotes);
  HW_OP(CloseNotes);
}

void Notes::start() {
  isNotesActive = false;
  // Found once: the probe exists once per scene and is never replaced.
  objTrigger = world().findFirst<ObjectTrigger>();
}

void Notes::ReadNotes() {
  if (!objTrigger->isTrigger || isNotesActive) return;
  notes->setActive(true);
  gameController->getComponent<PlayerMovementScript>()->setEnabled(false);
  isNotesActive = true;
}

void Notes::CloseNotes() {
  // Without this check a close with no panel open would switch on a walk that something else had
  // disabled.
  if (!isNotesActive) return;
  notes->setActive(false);
  isNotesActive = false;
  gameController->getComponent<PlayerMovementScript>()->setEnabled(true);
}

}  // namespace hw
