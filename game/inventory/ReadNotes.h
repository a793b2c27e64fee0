// A toggle that shows or hides a note image with its text (the back of a photograph).
#pragma once

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

class ReadNotes : public Behaviour {
 public:
  // Carries the note's image.
  Ref<SceneObject> noteImage;
  // Carries the note's text.
  Ref<SceneObject> text;
  // Shown together with the note.
  Ref<SceneObject> notesGameObj;

  void ReadNote();

 private:
  HW_DESCRIBED(ReadNotes);
  bool isNotesReadOpen = false;
};

}  // namespace hw
