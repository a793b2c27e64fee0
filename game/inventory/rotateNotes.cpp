/*
 * Lifts a note out of the scene for reading, then puts it back or hands it to the notes panel.
 * Inspect saves the note's parent and pose, holds the player and calls ReadNotes, which attaches
 * the note to its holder. While it is up, update turns it with the finger and runs the
 * closeNoteButton list once the shared close flag is set. CloseNotes restores what Inspect saved,
 * so Inspect has to come first; CollectNotes marks the note found and gives it to its panel
 * button.
 */
#include "game/inventory/rotateNotes.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/interaction/TurnWithFingers.h"
#include "game/inventory/NoteInventory.h"
#include "game/inventory/NotesSystem.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

// The names stand in the order of the enum's values.
HW_ENUM(NotesObj, "Drawing", "note1", "note2", "note3", "note4", "note5", "note6")

HW_REGISTER(rotateNotes) {
  HW_FIELD(rotationRate);
  HW_FIELD(isInspecting);
  HW_FIELD(isCollectibleButtonOn);
  HW_FIELD(notesObj);
  HW_FIELD(isNoteFound);
  HW_FIELD(notePosTras);
  HW_FIELD(notesUIAnim);
  HW_FIELD(notesText);
  HW_FIELD(n_Context);
  HW_FIELD(closeNoteButton);
  HW_FIELD(objectsInstantAnim);
  HW_FIELD(objectsInstantParameter);
  HW_FIELD(inventoryButton);
  HW_FIELD(joystick);
  HW_FIELD(showGameObj);
  HW_FIELD(paperPick);
  HW_FIELD(paperDiscard);
  HW_FIELD(singleAudioSource);
  HW_FIELD(pitch);
  HW_FIELD(volume);
  HW_FIELD(target);
  HW_FIELD(notesPos);
  HW_FIELD(isNotRotatable);
  HW_OP(Inspect);
  HW_OP(ReadNotes);
  HW_OP(CloseNotes);
  HW_OP(CollectNotes);
  HW_OP(InstatiateGameObj);
  HW_OP(ShowGameObj);
  HW_OP(AudioPlay);
  HW_OP(AudioDiscard);
}

namespace {
constexpr const char* kNotesUp = "isNotesUp";
}  // namespace

void rotateNotes::start() {
  inspectButtons = world().findFirst<InspectButton>();
  cam = world().findWithTag("MainCamera");
  fPSController = world().findFirst<FPSController>();
  playerMovementScript = world().findFirst<PlayerMovementScript>();
  noteInven = world().findFirst<NoteInventory>();
  objTrigger = world().findFirst<ObjectTrigger>();
  // Replaces any animator the scene set for this field.
  notesUIAnim = Ref<SceneObject>(world().findWithTag("NotesContext"))->getComponent<Animator>();
  findOnScreenControls(world(), joystick, inventoryButton);
}

void rotateNotes::update() {
  // A found note belongs to the panel, where NotesSystem moves it, so the finger no longer turns
  // it here.
  if (isInspecting && !isNoteFound && !isNotRotatable)
    turnWithFingers(world(), placement(), cam->placement(), rotationRate);
  // The handlers clear the flag; until then the list runs every frame.
  if (inspectButtons->isCloseButtonPressed && objTrigger->triggerObject == &object()) closeNoteButton.invoke();
}

void rotateNotes::Inspect() {
  // A second call while the note is up would save the held pose over the resting one.
  if (isInspecting) return;
  AudioPlay();
  if (notesText) notesText->setText(n_Context);
  Placement& self = placement();
  currentParent = self.parent() ? Ref<Placement>(self.parent()) : Ref<Placement>();
  inspectButtons->isCollectible = isCollectibleButtonOn;
  inspectButtons->isInspectiongObj = true;
  // Has to be saved before the turn below and before ReadNotes moves the note.
  defPosition = self.position();
  defRotation = self.rotation();
  // Keeps physics from moving the held note; a note without a body is fine.
  if (Ref<RigidBody> body = object().getComponent<RigidBody>()) body->isKinematic = true;
  // Points the note's forward axis at the camera, measured from where the note lies.
  self.setRotation(Quaternion::lookRotation(cam->placement().position() - self.position(), Vector3::up()));
  freezePlayer(fPSController, playerMovementScript);
  showOnScreenControls(joystick, inventoryButton, false);
  ReadNotes();
  isInspecting = true;
}

void rotateNotes::ReadNotes() {
  // Only the note the probe rests on reacts, since the buttons and their flags are shared between
  // objects.
  if (objTrigger->triggerObject != &object()) return;
  inspectButtons->isInspectiongObj = true;
  placement().setParent(&*notePosTras);
  freezePlayer(fPSController, playerMovementScript);
  notesUIAnim->setBool(kNotesUp, true);
  // The offset is subtracted: a holder at (0, 1, 2) with notesPos (0, 0, 0.5) puts the note at (0,
  // 1, 1.5).
  placement().setPosition(notePosTras->position() - notesPos);
}

// The sound and the animator trigger come before the probe check, so they happen on every call,
// even when the note itself is left alone.
void rotateNotes::CloseNotes() {
  AudioDiscard();
  InstatiateGameObj();
  if (objTrigger->triggerObject != &object()) return;
  // A note that had no parent goes back to having none.
  placement().setParent(currentParent ? currentParent.get() : nullptr);
  releasePlayer(fPSController, playerMovementScript);
  notesUIAnim->setBool(kNotesUp, false);
  placement().setPosition(defPosition);
  placement().setRotation(defRotation);
  isInspecting = false;
  // Clearing this stops update from running the close list again next frame.
  inspectButtons->isCloseButtonPressed = false;
  inspectButtons->isInspectiongObj = false;
  showOnScreenControls(joystick, inventoryButton, true);
  ShowGameObj();
}

void rotateNotes::CollectNotes() {
  // Ends an inspection still in progress. If CloseNotes ran earlier in the same list, isInspecting
  // is already false and only the marking and hand-over below remain.
  if (isInspecting && inspectButtons->isCloseButtonPressed) {
    inspectButtons->isInspectiongObj = false;
    if (Ref<RigidBody> body = object().getComponent<RigidBody>()) body->isKinematic = false;
    isInspecting = false;
    releasePlayer(fPSController, playerMovementScript);
    showOnScreenControls(joystick, inventoryButton, true);
    placement().setPosition(defPosition);
    placement().setRotation(defRotation);
    inspectButtons->isCloseButtonPressed = false;
    inspectButtons->isCollectButtonPressed = false;
  }
  // Added to the current rotation, so every call turns the note further.
  placement().rotate(Vector3(90, 0, 90), Space::Self);
  isNoteFound = true;
  const int index = static_cast<int>(notesObj);
  // Valid values run from 0 to 6. Anything else leaves the note marked as found but unlocks no
  // button.
  if (index < 0 || index > static_cast<int>(NotesObj::note6)) return;
  SceneObject& button = *at(noteInven->NotesButton, index);
  button.getComponent<Button>()->interactable = true;
  // From here on the button's NotesSystem has an object to move.
  button.getComponent<NotesSystem>()->gameObjClue = Ref<SceneObject>(object());
}

void rotateNotes::InstatiateGameObj() {
  if (objectsInstantAnim) objectsInstantAnim->setBool(objectsInstantParameter, true);
}

void rotateNotes::ShowGameObj() {
  for (auto& o : showGameObj) o->setActive(true);
}

void rotateNotes::playPaper(const std::shared_ptr<AudioClip>& clip) {
  // Pitch, volume and place are written before each play, so the state the source was left in does
  // not matter.
  singleAudioSource->pitch = pitch;
  singleAudioSource->setVolume(volume);
  singleAudioSource->object().placement().setPosition(target->position());
  singleAudioSource->playOneShot(clip);
}

void rotateNotes::AudioPlay() { playPaper(paperPick); }

void rotateNotes::AudioDiscard() { playPaper(paperDiscard); }

}  // namespace hw
