// A note lying in the house (one of six notes or the drawing): inspected, it plays a paper
// sound, turns to face the camera and moves to the reading anchor while the reading overlay
// shows its text and the player is held. Put back, it returns where it lay; marked as found,
// its button in the notes panel becomes usable and the panel takes the note for display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EventList.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "game/inventory/NotesObj.h"

namespace hw {

class Animator;
class AudioClip;
class AudioSource;
class FPSController;
class InspectButton;
class NoteInventory;
class ObjectTrigger;
class PlayerMovementScript;
class Text;

class rotateNotes : public Behaviour {
 public:
  float rotationRate = 10;
  // Read by NotesEvents and by the objective checks.
  bool isInspecting = false;
  bool isCollectibleButtonOn = false;
  NotesObj notesObj = NotesObj::Drawing;
  // Stops finger turning for the rest of the scene.
  bool isNoteFound = false;
  Ref<Placement> notePosTras;
  // Found at start on the object tagged "NotesContext"; a value set by the scene is replaced.
  Ref<Animator> notesUIAnim;
  Ref<Text> notesText;
  std::string n_Context;
  EventList closeNoteButton;
  Ref<Animator> objectsInstantAnim;
  std::string objectsInstantParameter;
  // Found by tag at start; a value set by the scene is replaced.
  Ref<SceneObject> inventoryButton;
  Ref<SceneObject> joystick;
  std::vector<Ref<SceneObject>> showGameObj;
  std::shared_ptr<AudioClip> paperPick;
  std::shared_ptr<AudioClip> paperDiscard;
  Ref<AudioSource> singleAudioSource;
  float pitch = 1;
  float volume = 1;
  Ref<Placement> target;
  Vector3 notesPos;
  bool isNotRotatable = false;

  void Inspect();
  void ReadNotes();
  void CloseNotes();
  void CollectNotes();
  void InstatiateGameObj();
  void ShowGameObj();
  void AudioPlay();
  void AudioDiscard();

  void start() override;
  void update() override;

 private:
  void playPaper(const std::shared_ptr<AudioClip>& clip);

  Ref<InspectButton> inspectButtons;
  Vector3 defPosition;
  Quaternion defRotation;
  Ref<SceneObject> cam;
  Ref<FPSController> fPSController;
  Ref<PlayerMovementScript> playerMovementScript;
  Ref<NoteInventory> noteInven;
  Ref<ObjectTrigger> objTrigger;
  Ref<Placement> currentParent;
};

}  // namespace hw
