// A door or drawer: opened and closed by the inspect button through its inspect trigger.
// A locked door does not move; it shows its message on the shared panel for 2 seconds and
// records the attempt. Other behaviours lock and unlock it through isLocked.
#pragma once

#include <vector>

#include "core/World.h"
#include "game/interaction/MessagePanel.h"

namespace hw {

class Animator;
class AudioClip;
class InspectButton;
class ObjectTrigger;

class InspectItems : public Behaviour {
 public:
  Ref<Animator> AssetAnimator;
  std::string animBool;
  bool isOn = false;
  bool isLocked = false;
  Ref<SceneObject> asset;
  std::string doorText;
  std::shared_ptr<AudioClip> audioClip;
  std::shared_ptr<AudioClip> audioClip2;
  Ref<SceneObject> audioGameObj;
  float pitch = 1;
  float volume = 0.5f;
  int priority = 128;
  Ref<SceneObject> targetObj;
  std::vector<Ref<SceneObject>> gObjects;
  bool isAttemptToOpenDoor = false;

  void OpenClose();
  void AudioOpen();
  void AudioClose();
  // Makes the door solid (clears the trigger flag of the asset's box collider).
  void TriggerOff();

  void start() override;

 private:
  void play(const std::shared_ptr<AudioClip>& clip);
  void setPassable(bool passable);

  Ref<ObjectTrigger> objTrigger;
  Ref<InspectButton> inspectButton;
  MessagePanel messagePanel;
};

}  // namespace hw
