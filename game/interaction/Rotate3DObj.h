// An inspectable object: inspected in front of the camera and turned with the finger, put
// back exactly where it lay, or collected into the inventory panel and later used at its
// place of use (a lock, a socket, a board).
#pragma once

#include <vector>

#include "core/EventList.h"
#include "core/World.h"
#include "game/interaction/MessagePanel.h"

namespace hw {

class Animator;
class AudioClip;
class FPSController;
class InspectButton;
class InventoryObj;
class ObjInventory;
class ObjectTrigger;
class PlayerMovementScript;

class Rotate3DObj : public Behaviour {
 public:
  float rotationRate = 0.5f;
  bool isInspecting = false;
  bool isCollectibleButtonOn = false;
  Ref<SceneObject> objSlotGameObj;
  std::vector<Ref<Placement>> invTransf;
  EventList closeButton;
  EventList collectButtonS;
  EventList useItemButtons;
  Ref<Animator> objAnimation;
  std::string animBool;
  bool isItemUsed = false;
  bool isCollected = false;
  Ref<Animator> objInspAnim;
  std::string objAnimParam;
  Ref<SceneObject> showGameobject;
  std::vector<Ref<SceneObject>> inspectGameObjectEvent;
  bool isUsedItemHide = false;
  std::vector<Ref<SceneObject>> gObj;
  std::vector<Ref<SceneObject>> gsObj;
  Ref<SceneObject> audioSource;
  std::shared_ptr<AudioClip> soundClip;
  std::shared_ptr<AudioClip> soundClip2;
  Ref<Placement> target;
  float pitch = 1;
  float volume = 1;
  // Found by tag at start; a value set by the scene is replaced.
  Ref<SceneObject> inventoryButton;
  Ref<SceneObject> joystick;

  void Inspect();
  void CloseInspect();
  void CollectObj();
  void UseItem();
  void InspectItemAnim();
  void AfterInteraction();
  void AudioPlay();
  void AudioLock();

  void start() override;
  void update() override;

 private:
  // Inspection holds the player and hides the on-screen controls.
  void holdPlayer(bool held);
  void playAt(const std::shared_ptr<AudioClip>& clip);
  Sequence WaitAndDestroy();

  Vector3 defPosition;
  Quaternion defRotation{0, 0, 0, 0};
  Ref<SceneObject> cam;
  Ref<Placement> inspGameobject;
  Ref<InspectButton> inspectButtons;
  Ref<FPSController> fPSController;
  Ref<PlayerMovementScript> playerMovementScript;
  Ref<ObjectTrigger> objTrigger;
  Ref<ObjInventory> objInventory;
  Ref<Placement> m_defTransform;
  Ref<InventoryObj> inventoryObj;
  MessagePanel messagePanel;
};

}  // namespace hw
