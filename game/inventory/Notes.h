// A simple reading panel (the album): opened while the probe rests on an interactable object,
// closed by its button; the walk is held while it is open, the look is not.
#pragma once

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

class ObjectTrigger;

class Notes : public Behaviour {
 public:
  bool isNotesActive = false;
  // The reading panel.
  Ref<SceneObject> notes;
  // The player object carrying the walk.
  Ref<SceneObject> gameController;

  void ReadNotes();
  void CloseNotes();

  void start() override;

 private:
  Ref<ObjectTrigger> objTrigger;
};

}  // namespace hw
