/*
 * Opens and closes a door or drawer by changing the animator bool, isOn and the trigger flag of
 * the asset's box collider together. OpenClose is the entry point and splits on isLocked: the
 * unlocked path moves the door, the locked path shows doorText and records the attempt. Both read
 * the trigger that start looks up, so start has to run first.
 */
#include "game/puzzles/InspectItems.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"

namespace hw {

HW_REGISTER(InspectItems) {
  t.field("AssetAnimator", &InspectItems::AssetAnimator);
  t.field("animBool", &InspectItems::animBool);
  t.field("isOn", &InspectItems::isOn);
  t.field("isLocked", &InspectItems::isLocked);
  t.field("asset", &InspectItems::asset);
  t.field("doorText", &InspectItems::doorText);
  t.field("audioClip", &InspectItems::audioClip);
  t.field("audioClip2", &InspectItems::audioClip2);
  t.field("audioGameObj", &InspectItems::audioGameObj);
  t.field("pitch", &InspectItems::pitch);
  t.field("volume", &InspectItems::volume);
  t.field("priority", &InspectItems::priority);
  t.field("targetObj", &InspectItems::targetObj);
  t.field("gObjects", &InspectItems::gObjects);
  t.field("isAttemptToOpenDoor", &InspectItems::isAttemptToOpenDoor);
  t.op("OpenClose", &InspectItems::OpenClose);
  t.op("AudioOpen", &InspectItems::AudioOpen);
  t.op("AudioClose", &InspectItems::AudioClose);
  t.op("TriggerOff", &InspectItems::TriggerOff);
}

HW_REGISTER(InspectItem) {
  t.field("AssetAnimator", &InspectItem::AssetAnimator);
  t.field("isOn", &InspectItem::isOn);
  t.field("asset", &InspectItem::asset);
  t.op("DoorOpenClose", &InspectItem::DoorOpenClose);
}

HW_REGISTER(PlayAudio) {
  t.field("soundSource", &PlayAudio::soundSource);
  t.field("doorOpen", &PlayAudio::doorOpen);
  t.field("doorClose", &PlayAudio::doorClose);
  t.op("DoorOpen", &PlayAudio::DoorOpen);
  t.op("DoorClose", &PlayAudio::DoorClose);
}

HW_REGISTER(DoorWoodBlock) {}

void InspectItems::start() {
  objTrigger = world().findFirst<ObjectTrigger>();
  inspectButton = world().findFirst<InspectButton>();
  DoorMessage = world().find("DoorInfoText")->getComponent<Text>();
  doorMsgAnim = world().find("DoorPanel")->getComponent<Animator>();
  // With no targetObj set by the scene, sounds are placed at this behaviour's own object.
  if (!targetObj) targetObj = Ref<SceneObject>(object());
}

// A trigger collider reports contacts without blocking them, so an open door can be walked through
// while the asset stays active.
void InspectItems::setPassable(bool passable) { asset->getComponent<BoxCollider>()->isTrigger = passable; }

void InspectItems::OpenClose() {
  if (!isLocked) {
    // The ObjectTrigger is the first one found in the world, not one owned by this door, so its
    // current object must be this door's asset; otherwise operating one door while another is
    // targeted would move the wrong one.
    if (objTrigger->isTrigger && objTrigger->triggerObject == asset) {
      if (isOn) {
        // Sound is optional: without audioGameObj the door still moves. The check belongs here
        // because play uses the object without testing it.
        if (audioGameObj) AudioClose();
        AssetAnimator->setBool(animBool, false);
        isOn = false;
        setPassable(false);
      } else {
        if (audioGameObj) AudioOpen();
        AssetAnimator->setBool(animBool, true);
        isOn = true;
        setPassable(true);
      }
    }
    // Deactivated on every operation of the unlocked door, whether it moved or not.
    for (auto& o : gObjects) o->setActive(false);
    // Keeps an unlocked door out of the locked branch below, even when nothing moved.
    return;
  }
  if (objTrigger->isTrigger && inspectButton->isInspectButtonPressed) {
    DoorMessage->setText(doorText);
    doorMsgAnim->setBool("isMessagePop", true);
    startSequence(DoorMessageWait());
    // Stays true once set; nothing in this class clears it, so other behaviours can read it later.
    isAttemptToOpenDoor = true;
    // Uses up the press, so another call needs a new press before it shows the message again.
    inspectButton->isInspectButtonPressed = false;
  }
}

// The pitch, volume and priority are written on every call, and the source object is moved to
// targetObj before the clip starts, so the sound comes from there with this door's settings.
void InspectItems::play(const std::shared_ptr<AudioClip>& clip) {
  Ref<AudioSource> source = audioGameObj->getComponent<AudioSource>();
  source->pitch = pitch;
  source->setVolume(volume);
  source->priority = priority;
  audioGameObj->placement().setPosition(targetObj->placement().position());
  source->playOneShot(clip);
}

void InspectItems::AudioOpen() { play(audioClip); }
void InspectItems::AudioClose() { play(audioClip2); }
// Changes the collider only: isOn and the animation keep their state.
void InspectItems::TriggerOff() { setPassable(false); }

Sequence InspectItems::DoorMessageWait() {
  co_await wait(2.0f);
  doorMsgAnim->setBool("isMessagePop", false);
}

void InspectItem::start() { objTrigger = world().findFirst<ObjectTrigger>(); }

void InspectItem::DoorOpenClose() {
  if (!objTrigger->isTrigger) return;
  bool open = !isOn;
  AssetAnimator->setBool("isDoorOpen", open);
  isOn = open;
  asset->getComponent<BoxCollider>()->isTrigger = open;
}

void PlayAudio::DoorOpen() {
  soundSource->clip = doorOpen;
  soundSource->play();
}

void PlayAudio::DoorClose() {
  soundSource->clip = doorClose;
  soundSource->play();
}

}  // namespace hw
