/*
 * Drives the notes panel's animation and holds or releases the player with it. The note buttons
 * start locked, and rotateNotes::CollectNotes unlocks them one by one.
 */
#include "game/inventory/NoteInventory.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

HW_REGISTER(NoteInventory) {
  HW_FIELD(isAnBtnPsd);
  HW_FIELD(noteAnim);
  HW_FIELD(NotesButton);
  HW_OP(NotesButtonPressed);
  HW_OP(NotesClosed);
}

void NoteInventory::start() {
  for (auto& b : NotesButton) b->getComponent<Button>()->interactable = false;
  fPSController = world().findFirst<FPSController>();
  playerMovementScript = world().findFirst<PlayerMovementScript>();
}

void NoteInventory::NotesButtonPressed() {
  noteAnim->setBool("isNoteClicked", true);
  freezePlayer(fPSController, playerMovementScript);
}

void NoteInventory::NotesClosed() {
  noteAnim->setBool("isNoteClicked", false);
  releasePlayer(fPSController, playerMovementScript);
  // NotesSystem::update reads this flag: notes not being shown now move to their defPos, and stay
  // put while it is false.
  isAnBtnPsd = true;
}

}  // namespace hw
