#include "game/interaction/ItemUseReactions.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/puzzles/InspectItems.h"

namespace hw {

HW_REGISTER(ItemUseTrigger) {
  HW_FIELD(rotate3DObj);
  HW_FIELD(doubleDoorScriptRotate);
  HW_FIELD(showObj);
  HW_FIELD(hideObj);
  HW_FIELD(audioSource);
  HW_FIELD(audioClip);
  HW_FIELD(audioClipPlace);
}

HW_REGISTER(ObjectRevealHide) {
  HW_FIELD(rotate3DObj);
  HW_FIELD(hideObjects);
  HW_FIELD(showObjects);
  HW_FIELD(showHallObject);
  HW_FIELD(HideHallObject);
}

HW_REGISTER(MainDoorKey) {
  HW_FIELD(doorAnimator);
  HW_FIELD(rotate3DObj);
}

HW_REGISTER(WoodBreak) {
  HW_FIELD(rotate3DObj);
  HW_FIELD(singleAudioSource);
  HW_FIELD(clip);
}

HW_REGISTER(RoomObjectsManager) {
  HW_FIELD(toyRotate3D);
  HW_FIELD(KnifeRotate3D);
  HW_FIELD(doorInspectItem);
}

void ItemUseTrigger::update() {
  if (!rotate3DObj->isItemUsed) return;
  if (doubleDoorScriptRotate) doubleDoorScriptRotate->isLocked = false;
  for (auto& o : showObj) o->setActive(true);
  for (auto& o : hideObj) o->setActive(false);
  if (audioSource && !isAudioPlayed) {
    audioSource->placement().setPosition(audioClipPlace->position());
    audioSource->getComponent<AudioSource>()->playOneShot(audioClip);
    isAudioPlayed = true;
  }
}

void ObjectRevealHide::update() {
  if (rotate3DObj->isItemUsed) {
    for (auto& o : hideObjects) o->setActive(false);
    for (auto& o : showObjects) o->setActive(true);
  }
  if (rotate3DObj->isCollected) {
    for (auto& o : showHallObject) o->setActive(true);
    for (auto& o : HideHallObject) o->setActive(false);
  }
}

void MainDoorKey::update() {
  if (rotate3DObj->isItemUsed) isUnlocked = true;
  if (isUnlocked) doorAnimator->isLocked = false;
}

void WoodBreak::update() {
  if (rotate3DObj->isItemUsed)
    isItem = true;
  else if (!isItem)
    return;
  if (i > 2 || isAudioPlay) return;
  singleAudioSource->placement().setPosition(placement().position());
  Ref<AudioSource> source = singleAudioSource->getComponent<AudioSource>();
  source->setVolume(volume);
  source->pitch = pitch - 0.2f;
  startSequence(Wait());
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
  if (toyRotate3D->isCollected && KnifeRotate3D->isCollected) startSequence(Wait());
}

Sequence RoomObjectsManager::Wait() {
  co_await wait(5.0f);
  doorInspectItem->getComponent<Animator>()->setBool("isDoorOpen", true);
}

}  // namespace hw
