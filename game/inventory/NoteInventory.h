// The notes panel: one button per note (the drawing and six notes), usable once its note is
// found. Opening the panel holds the player; closing releases the player and lets the found
// notes glide back to their resting places.
#pragma once

#include <vector>

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

class Animator;
class FPSController;
class PlayerMovementScript;

class NoteInventory : public Behaviour {
 public:
  // Found notes glide to their resting places while no note is shown.
  bool isAnBtnPsd = false;
  // "isNoteClicked": true shows the panel.
  Ref<Animator> noteAnim;
  // Indexed by NotesObj; each carries a button and a NotesSystem.
  std::vector<Ref<SceneObject>> NotesButton;

  void NotesButtonPressed();
  void NotesClosed();

  void start() override;

 private:
  Ref<FPSController> fPSController;
  Ref<PlayerMovementScript> playerMovementScript;
};

}  // namespace hw
