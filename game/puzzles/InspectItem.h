// A simpler door toggle: no lock, no sound, no message; always drives "isDoorOpen".
#pragma once

#include "core/World.h"

namespace hw {

class Animator;
class ObjectTrigger;

class InspectItem : public Behaviour {
 public:
  Ref<Animator> AssetAnimator;
  bool isOn = false;
  Ref<SceneObject> asset;

  void DoorOpenClose();
  void start() override;

 private:
  Ref<ObjectTrigger> objTrigger;
};

}  // namespace hw
