// One button of the notes panel: a click shows its note (the note object glides to the
// showing place) while the other found notes glide back to their resting places; losing the
// selection stops both until the next click or the panel closing.
#pragma once

#include "core/World.h"

namespace hw {

class NoteInventory;

class NotesSystem : public Behaviour {
 public:
  Ref<Placement> defPos;
  Ref<Placement> midPos;
  // The note object this button moves; set when the note is found.
  Ref<SceneObject> gameObjClue;

  // The button's click, bound once at start.
  void ShowNote();

  void start() override;
  void update() override;
  void onDeselect() override;

 private:
  bool isNoteUp = false;
  Ref<NoteInventory> noteInv;
};

}  // namespace hw
