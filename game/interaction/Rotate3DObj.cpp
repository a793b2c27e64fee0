#include "game/interaction/Rotate3DObj.h"

#include <algorithm>

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/InspectGameObj.h"
#include "game/interaction/MessagePanel.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/interaction/TurnWithFingers.h"
#include "game/inventory/InventoryObj.h"
#include "game/inventory/ObjInventory.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

namespace {
constexpr const char* kHandsFullText = "My hands are full.";
}  // namespace

HW_REGISTER(Rotate3DObj) {
  HW_FIELD(rotationRate);
  HW_FIELD(isInspecting);
  HW_FIELD(isCollectibleButtonOn);
  HW_FIELD(objSlotGameObj);
  HW_FIELD(invTransf);
  HW_FIELD(closeButton);
  HW_FIELD(collectButtonS);
  HW_FIELD(useItemButtons);
  HW_FIELD(objAnimation);
  HW_FIELD(animBool);
  HW_FIELD(isItemUsed);
  HW_FIELD(isCollected);
  HW_FIELD(objInspAnim);
  HW_FIELD(objAnimParam);
  HW_FIELD(showGameobject);
  HW_FIELD(inspectGameObjectEvent);
  HW_FIELD(isUsedItemHide);
  HW_FIELD(gObj);
  HW_FIELD(gsObj);
  HW_FIELD(audioSource);
  HW_FIELD(soundClip);
  HW_FIELD(soundClip2);
  HW_FIELD(target);
  HW_FIELD(pitch);
  HW_FIELD(volume);
  HW_FIELD(inventoryButton);
  HW_FIELD(joystick);
  HW_OP(Inspect);
  HW_OP(CloseInspect);
  HW_OP(CollectObj);
  HW_OP(UseItem);
  HW_OP(InspectItemAnim);
  HW_OP(AfterInteraction);
  HW_OP(AudioPlay);
  HW_OP(AudioLock);
}

void Rotate3DObj::start() {
  // Without the inspection point this start fails, as every later step would.
  inspGameobject = Ref<Placement>(world().find("Search_")->placement());
  inspectButtons = world().findFirst<InspectButton>();
  fPSController = world().findFirst<FPSController>();
  playerMovementScript = world().findFirst<PlayerMovementScript>();
  objTrigger = world().findFirst<ObjectTrigger>();
  objInventory = world().findFirst<ObjInventory>();
  inventoryObj = world().findFirst<InventoryObj>();
  cam = world().findWithTag("MainCamera");
  findOnScreenControls(world(), joystick, inventoryButton);
  messagePanel = MessagePanel::find(world());

  // The probe must be able to make the place of use its current object.
  if (objSlotGameObj) {
    if (!objSlotGameObj->getComponent<BoxCollider>()) objSlotGameObj->addComponent<BoxCollider>();
    objSlotGameObj->setTag("Interactable");
    objSlotGameObj->setLayer(5);
  }

  if (invTransf.empty() || !at(invTransf, 0)) {
    invTransf.resize(std::max<size_t>(invTransf.size(), 7));
    for (int k = 0; k < 7; ++k) at(invTransf, k) = world().findWithTag("Slot" + std::to_string(k + 1)).placement();
  }
}

void Rotate3DObj::update() {
  if (isInspecting) turnWithFingers(world(), placement(), cam->placement(), rotationRate);

  // The flags are read afresh at each step: an operation that clears one stops the next.
  if (inspectButtons->isCollectButtonPressed && objTrigger->triggerObject == &object()) collectButtonS.invoke();
  if (inspectButtons->isCloseButtonPressed && objTrigger->triggerObject == &object()) closeButton.invoke();
  if (inspectButtons->isUseItemButtonPressed) useItemButtons.invoke();
  // An object with no place of use has none to be at: two absent references compare equal,
  // and an inspect tap with nothing under the view would open the panel.
  if (inspectButtons->isInspectButtonPressed && objSlotGameObj && objTrigger->triggerObject == objSlotGameObj) {
    objInventory->InvButtonPressed();
    inspectButtons->isInspectButtonPressed = false;
  }
}

void Rotate3DObj::holdPlayer(bool held) {
  if (held)
    freezePlayer(fPSController, playerMovementScript);
  else
    releasePlayer(fPSController, playerMovementScript);
  showOnScreenControls(joystick, inventoryButton, !held);
}

void Rotate3DObj::Inspect() {
  if (isInspecting) {
    inspectButtons->isInspectiongObj = false;
    return;
  }
  InspectItemAnim();
  Placement& self = placement();
  m_defTransform = self.parent() ? Ref<Placement>(self.parent()) : Ref<Placement>();
  inspectButtons->isCollectible = isCollectibleButtonOn;
  inspectButtons->isInspectiongObj = true;
  defPosition = self.position();
  defRotation = self.rotation();
  // From now on the object is no longer a physics body, also after it is put back.
  if (Ref<RigidBody> body = object().getComponent<RigidBody>()) world().destroy(*body);
  // Faces the camera along the line from where it lay, not from the inspection point.
  self.setRotation(Quaternion::lookRotation(cam->placement().position() - self.position(), Vector3::up()));
  self.setPosition(inspGameobject->position());
  holdPlayer(true);
  isInspecting = true;
}

void Rotate3DObj::CloseInspect() {
  if (!isInspecting || !inspectButtons->isCloseButtonPressed) return;
  inspectButtons->isInspectiongObj = false;
  isInspecting = false;
  holdPlayer(false);
  placement().setPosition(defPosition);
  placement().setRotation(defRotation);
  inspectButtons->isCloseButtonPressed = false;
  inspectButtons->isCollectButtonPressed = false;
}

void Rotate3DObj::CollectObj() {
  if (!isInspecting || !inspectButtons->isCollectButtonPressed) return;
  // With every slot taken there is nowhere to put it: the tap is refused with a message, the
  // inspection goes on and the player can put the object back instead.
  if (objInventory->inventoryItems.size() >= invTransf.size()) {
    inspectButtons->isCollectButtonPressed = false;
    messagePanel.show(*this, kHandsFullText);
    return;
  }
  if (audioSource) AudioPlay();
  isCollected = true;
  objInventory->inventoryItems.emplace_back(object());
  inspectButtons->isInspectiongObj = false;
  if (Ref<RigidBody> body = object().getComponent<RigidBody>()) world().destroy(*body);
  isInspecting = false;
  holdPlayer(false);
  placement().setPosition(defPosition);
  placement().setRotation(Quaternion::identity());
  inspectButtons->isCloseButtonPressed = false;
  inspectButtons->isCollectButtonPressed = false;

  // Store it on the next free slot, keeping its world placement under the slot.
  const size_t n = objInventory->inventoryItems.size();
  objInventory->slots.assign(n, false);
  Placement& slot = *at(invTransf, static_cast<long long>(n) - 1);
  placement().setPosition(slot.position());
  placement().setParent(&slot);
  objInventory->slots.assign(n, true);
}

void Rotate3DObj::UseItem() {
  if (!inspectButtons->isUseItemButtonPressed || !objSlotGameObj || objTrigger->triggerObject != objSlotGameObj) return;
  auto& items = objInventory->inventoryItems;
  if (std::find(items.begin(), items.end(), Ref<SceneObject>(object())) == items.end()) return;
  if (inventoryObj->InvTriggerObject != &object()) return;
  if (audioSource) AudioLock();
  isCollected = false;
  AfterInteraction();
  placement().setParent(m_defTransform ? m_defTransform.get() : nullptr);
  if (objAnimation) {
    objAnimation->setEnabled(true);
    objAnimation->setBool(animBool, true);
  } else {
    startSequence(WaitAndDestroy());
  }
  for (auto& o : gObj) o->setActive(false);
  for (auto& o : gsObj) o->setActive(true);
  isItemUsed = true;
  objInventory->InvButtonClosed();
  std::erase(items, Ref<SceneObject>(object()));
  objInventory->slots.assign(items.size(), false);
  inspectButtons->isUseItemButtonPressed = false;
  // It can never be inspected again; a running WaitAndDestroy keeps going.
  setEnabled(false);
  if (Ref<InspectGameObj> trigger = object().getComponent<InspectGameObj>()) world().destroy(*trigger);
  if (isUsedItemHide) world().destroy(object());
}

void Rotate3DObj::InspectItemAnim() {
  if (objInspAnim) objInspAnim->setBool(objAnimParam, true);
  for (auto& o : inspectGameObjectEvent) o->setActive(true);
}

void Rotate3DObj::AfterInteraction() {
  if (showGameobject) showGameobject->setActive(true);
}

void Rotate3DObj::playAt(const std::shared_ptr<AudioClip>& clip) {
  Ref<AudioSource> source = audioSource->getComponent<AudioSource>();
  source->pitch = pitch;
  source->setVolume(volume);
  audioSource->placement().setPosition(target->position());
  source->playOneShot(clip);
}

void Rotate3DObj::AudioPlay() { playAt(soundClip); }

void Rotate3DObj::AudioLock() {
  if (soundClip2) playAt(soundClip2);
}

Sequence Rotate3DObj::WaitAndDestroy() {
  co_await wait(0.1f);
  world().destroy(object());
}

}  // namespace hw
