/*
 * Switches a note's object, image and text together on each call, starting from hidden.
 */
#include "game/inventory/ReadNotes.h"

#include "core/FieldCodecs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hw {

HW_REGISTER(ReadNotes) {
  HW_FIELD(noteImage);
  HW_FIELD(text);
  HW_FIELD(notesGameObj);
  HW_OP(ReadNote);
}

void ReadNotes::ReadNote() {
  if (!noteImage && !text) return;
  // The new state is worked out once and used for all three, so they change in step.
  const bool shown = !isNotesReadOpen;
  notesGameObj->setActive(shown);
  noteImage->getComponent<Image>()->setEnabled(shown);
  text->getComponent<Text>()->setEnabled(shown);
  isNotesReadOpen = shown;
}

}  // namespace hw
