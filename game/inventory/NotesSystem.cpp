/*
 * Moves one note object between two places, according to its own click state and the flag shared
 * through NoteInventory. Until CollectNotes sets gameObjClue there is nothing to move.
 */
#include "game/inventory/NotesSystem.h"

#include "core/FieldCodecs.h"
#include "engine/ui/Button.h"
#include "game/inventory/NoteInventory.h"

namespace hw {

HW_REGISTER(NotesSystem) {
  HW_FIELD(defPos);
  HW_FIELD(midPos);
  HW_FIELD(gameObjClue);
  HW_OP(ShowNote);
}

void NotesSystem::start() {
  noteInv = world().findFirst<NoteInventory>();
  object().getComponent<Button>()->onClick.addListener([this] { ShowNote(); });
}

void NotesSystem::update() {
  // The showing place wins over the resting place; with neither wanted the note stays where it is.
  Placement* goal = isNoteUp ? midPos.get() : noteInv->isAnBtnPsd ? defPos.get() : nullptr;
  if (!goal || !gameObjClue) return;
  // A fixed share of the way each frame, whatever the frame time.
  Placement& note = gameObjClue->placement();
  // A note 10 units away is 8 away after one frame and 6.4 after two.
  note.setPosition(note.position() + (goal->position() - note.position()) * 0.2f);
}

void NotesSystem::ShowNote() {
  noteInv->isAnBtnPsd = true;
  isNoteUp = true;
}

void NotesSystem::onDeselect() {
  isNoteUp = false;
  noteInv->isAnBtnPsd = false;
}

}  // namespace hw
