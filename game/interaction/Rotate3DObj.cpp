#include "game/interaction/Rotate3DObj.h"

#include <algorithm>

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/InspectGameObj.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/inventory/InventoryObj.h"
#include "game/inventory/ObjInventory.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

HW_REGISTER(Rotate3DObj) {
  t.field("rotationRate", &Rotate3DObj::rotationRate);
  t.field("isInspecting", &Rotate3DObj::isInspecting);
  t.field("isCollectibleButtonOn", &Rotate3DObj::isCollectibleButtonOn);
  t.field("objSlotGameObj", &Rotate3DObj::objSlotGameObj);
  t.field("invTransf", &Rotate3DObj::invTransf);
  t.field("closeButton", &Rotate3DObj::closeButton);
  t.field("collectButtonS", &Rotate3DObj::collectButtonS);
  t.field("useItemButtons", &Rotate3DObj::useItemButtons);
  t.field("objAnimation", &Rotate3DObj::objAnimation);
  t.field("animBool", &Rotate3DObj::animBool);
  t.field("isItemUsed", &Rotate3DObj::isItemUsed);
  t.field("isCollected", &Rotate3DObj::isCollected);
  t.field("objInspAnim", &Rotate3DObj::objInspAnim);
  t.field("objAnimParam", &Rotate3DObj::objAnimParam);
  t.field("showGameobject", &Rotate3DObj::showGameobject);
  t.field("inspectGameObjectEvent", &Rotate3DObj::inspectGameObjectEvent);
  t.field("isUsedItemHide", &Rotate3DObj::isUsedItemHide);
  t.field("gObj", &Rotate3DObj::gObj);
  t.field("gsObj", &Rotate3DObj::gsObj);
  t.field("audioSource", &Rotate3DObj::audioSource);
  t.field("soundClip", &Rotate3DObj::soundClip);
  t.field("soundClip2", &Rotate3DObj::soundClip2);
  t.field("target", &Rotate3DObj::target);
  t.field("pitch", &Rotate3DObj::pitch);
  t.field("volume", &Rotate3DObj::volume);
  t.op("Inspect", &Rotate3DObj::Inspect);
  t.op("CloseInspect", &Rotate3DObj::CloseInspect);
  t.op("CollectObj", &Rotate3DObj::CollectObj);
  t.op("UseItem", &Rotate3DObj::UseItem);
  t.op("InspectItemAnim", &Rotate3DObj::InspectItemAnim);
  t.op("AfterInteraction", &Rotate3DObj::AfterInteraction);
  t.op("AudioPlay", &Rotate3DObj::AudioPlay);
  t.op("AudioLock", &Rotate3DObj::AudioLock);
}

void turnWithFingers(World& world, Placement& target, const Placement& camera, float rate) {
  InputSystem& input = world.system<InputSystem>();
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& t = input.getTouch(i);
    if (t.phase != TouchPhase::Moved) continue;
    target.rotate(camera.up(), -(t.deltaPosition.x * rate * rate), Space::World);
    target.rotate(-camera.right(), -(t.deltaPosition.y * rate * rate), Space::World);
  }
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
  joystick = world().findWithTag("Joystick");
  inventoryButton = world().findWithTag("InventoryButton");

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
  if (inspectButtons->isInspectButtonPressed && objTrigger->triggerObject == objSlotGameObj) {
    objInventory->InvButtonPressed();
    inspectButtons->isInspectButtonPressed = false;
  }
}

void Rotate3DObj::freezePlayer() {
  fPSController->cameraSensitivity = 0;
  playerMovementScript->setEnabled(false);
  joystick->setActive(false);
  inventoryButton->setActive(false);
}

void Rotate3DObj::releasePlayer() {
  fPSController->cameraSensitivity = 10;
  playerMovementScript->setEnabled(true);
  joystick->setActive(true);
  inventoryButton->setActive(true);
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
  freezePlayer();
  isInspecting = true;
}

void Rotate3DObj::CloseInspect() {
  if (!isInspecting || !inspectButtons->isCloseButtonPressed) return;
  inspectButtons->isInspectiongObj = false;
  isInspecting = false;
  releasePlayer();
  placement().setPosition(defPosition);
  placement().setRotation(defRotation);
  inspectButtons->isCloseButtonPressed = false;
  inspectButtons->isCollectButtonPressed = false;
}

void Rotate3DObj::CollectObj() {
  if (!isInspecting || !inspectButtons->isCollectButtonPressed) return;
  // With every slot taken there is nowhere to put it: the inspection goes on and the
  // player can put the object back instead.
  if (objInventory->inventoryItems.size() >= invTransf.size()) return;
  if (audioSource) AudioPlay();
  isCollected = true;
  objInventory->inventoryItems.emplace_back(object());
  inspectButtons->isInspectiongObj = false;
  if (Ref<RigidBody> body = object().getComponent<RigidBody>()) world().destroy(*body);
  isInspecting = false;
  releasePlayer();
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
  if (!inspectButtons->isUseItemButtonPressed || objTrigger->triggerObject != objSlotGameObj) return;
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
