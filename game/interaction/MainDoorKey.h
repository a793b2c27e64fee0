// Keeps a door unlocked every frame once its key has been used.
#pragma once

#include "core/World.h"

namespace hw {

class InspectItems;
class Rotate3DObj;

class MainDoorKey : public Behaviour {
 public:
  Ref<InspectItems> doorAnimator;
  Ref<Rotate3DObj> rotate3DObj;

  void update() override;

 private:
  bool isUnlocked = false;
};

}  // namespace hw
