/*
 * Carries out the scene's reactions to an item's isItemUsed and isCollected flags. Door unlocking
 * and object visibility are simply written again each frame while their condition holds, which
 * overrides other changes to them. Sounds need private state to limit how often they play. Delayed
 * steps run as sequences started from update and finish in a later frame.
 */
#include "game/interaction/ItemUseReactions.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/puzzles/InspectItems.h"

namespace hw {

HW_REGISTER(ItemUseTrigger) {
  t.field("rotate3DObj", &ItemUseTrigger::rotate3DObj);
  t.field("doubleDoorScriptRotate", &ItemUseTrigger::doubleDoorScriptRotate);
  t.field("showObj", &ItemUseTrigger::showObj);
  t.field("hideObj", &ItemUseTrigger::hideObj);
  t.field("audioSource", &ItemUseTrigger::audioSource);
  t.field("audioClip", &ItemUseTrigger::audioClip);
  t.field("audioClipPlace", &ItemUseTrigger::audioClipPlace);
}

HW_REGISTER(ObjectRevealHide) {
  t.field("rotate3DObj", &ObjectRevealHide::rotate3DObj);
  t.field("hideObjects", &ObjectRevealHide::hideObjects);
  t.field("showObjects", &ObjectRevealHide::showObjects);
  t.field("showHallObject", &ObjectRevealHide::showHallObject);
  t.field("HideHallObject", &ObjectRevealHide::HideHallObject);
}

HW_REGISTER(MainDoorKey) {
  t.field("doorAnimator", &MainDoorKey::doorAnimator);
  t.field("rotate3DObj", &MainDoorKey::rotate3DObj);
}

HW_REGISTER(WoodBreak) {
  t.field("rotate3DObj", &WoodBreak::rotate3DObj);
  t.field("singleAudioSource", &WoodBreak::singleAudioSource);
  t.field("clip", &WoodBreak::clip);
}

HW_REGISTER(RoomObjectsManager) {
  t.field("toyRotate3D", &RoomObjectsManager::toyRotate3D);
  t.field("KnifeRotate3D", &RoomObjectsManager::KnifeRotate3D);
  t.field("doorInspectItem", &RoomObjectsManager::doorInspectItem);
}

void ItemUseTrigger::update() {
  if (!rotate3DObj.last().isItemUsed) return;
  if (doubleDoorScriptRotate) doubleDoorScriptRotate->isLocked = false;
  for (auto& o : showObj) o->setActive(true);
  for (auto& o : hideObj) o->setActive(false);
  // While isItemUsed stays true this point is reached every frame; the flag keeps the sound from
  // starting again each time.
  if (audioSource && !isAudioPlayed) {
    audioSource->placement().setPosition(audioClipPlace->position());
    audioSource->getComponent<AudioSource>()->playOneShot(audioClip);
    isAudioPlayed = true;
  }
}

// Rotate3DObj::UseItem clears isCollected as it sets isItemUsed, so using the item ends the
// forcing of the hall sets. Those objects then keep their last state, as nothing here reverts
// them.
void ObjectRevealHide::update() {
  if (rotate3DObj.last().isItemUsed) {
    for (auto& o : hideObjects) o->setActive(false);
    for (auto& o : showObjects) o->setActive(true);
  }
  if (rotate3DObj.last().isCollected) {
    for (auto& o : showHallObject) o->setActive(true);
    for (auto& o : HideHallObject) o->setActive(false);
  }
}

void MainDoorKey::update() {
  // Latched, so the door stays unlocked whatever the item's flag does later.
  if (rotate3DObj.last().isItemUsed) isUnlocked = true;
  if (isUnlocked) doorAnimator->isLocked = false;
}

void WoodBreak::update() {
  if (rotate3DObj.last().isItemUsed)
    isItem = true;
  else if (!isItem)
    return;
  // i counts sounds already played and isAudioPlay marks a wait in progress. The waits run one at
  // a time, and i going 0, 1, 2, 3 stops the fourth.
  if (i > 2 || isAudioPlay) return;
  singleAudioSource->placement().setPosition(placement().position());
  Ref<AudioSource> source = singleAudioSource->getComponent<AudioSource>();
  source->setVolume(volume);
  // With pitch at 1 the source plays at 0.8, lower and slower than recorded.
  source->pitch = pitch - 0.2f;
  startSequence(Wait());
  // Can follow the start because Wait suspends before it reaches the line that clears the flag.
  isAudioPlay = true;
}

Sequence WoodBreak::Wait() {
  co_await wait(0.7f);
  singleAudioSource->getComponent<AudioSource>()->playOneShot(clip);
  isAudioPlay = false;
  ++i;
}

void RoomObjectsManager::update() {
  // No latch: every frame with both held starts its own wait.
  if (toyRotate3D.last().isCollected && KnifeRotate3D.last().isCollected) startSequence(Wait());
}

Sequence RoomObjectsManager::Wait() {
  co_await wait(5.0f);
  // The flags are not checked again after the wait, so letting go of an item does not cancel the
  // opening. The earliest wait opens the door and the later ones write the same value.
  doorInspectItem->getComponent<Animator>()->setBool("isDoorOpen", true);
}

}  // namespace hw
