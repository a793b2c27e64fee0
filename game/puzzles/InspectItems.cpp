#include "game/puzzles/InspectItems.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/MessagePanel.h"
#include "game/interaction/ObjectTrigger.h"

namespace hw {

HW_REGISTER(InspectItems) {
  HW_FIELD(AssetAnimator);
  HW_FIELD(animBool);
  HW_FIELD(isOn);
  HW_FIELD(isLocked);
  HW_FIELD(asset);
  HW_FIELD(doorText);
  HW_FIELD(audioClip);
  HW_FIELD(audioClip2);
  HW_FIELD(audioGameObj);
  HW_FIELD(pitch);
  HW_FIELD(volume);
  HW_FIELD(priority);
  HW_FIELD(targetObj);
  HW_FIELD(gObjects);
  HW_FIELD(isAttemptToOpenDoor);
  HW_OP(OpenClose);
  HW_OP(AudioOpen);
  HW_OP(AudioClose);
  HW_OP(TriggerOff);
}

void InspectItems::start() {
  objTrigger = world().findFirst<ObjectTrigger>();
  inspectButton = world().findFirst<InspectButton>();
  messagePanel = MessagePanel::find(world());
  if (!targetObj) targetObj = Ref<SceneObject>(object());
}

void InspectItems::setPassable(bool passable) { asset->getComponent<BoxCollider>()->isTrigger = passable; }

void InspectItems::OpenClose() {
  if (!isLocked) {
    if (objTrigger->isTrigger && objTrigger->triggerObject == asset) {
      if (isOn) {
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
    return;
  }
  if (objTrigger->isTrigger && inspectButton->isInspectButtonPressed) {
    messagePanel.show(*this, doorText);
    isAttemptToOpenDoor = true;
    inspectButton->isInspectButtonPressed = false;
  }
}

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
void InspectItems::TriggerOff() { setPassable(false); }

}  // namespace hw
