// The first time the probe rests on this object: reveal objects and play a sound once.
#pragma once

#include <vector>

#include "core/World.h"

namespace hw {

class AudioClip;
class ObjectTrigger;

class ItemsName : public Behaviour {
 public:
  Ref<SceneObject> nameText;
  Ref<SceneObject> audioSource;
  std::shared_ptr<AudioClip> clip;
  Ref<Placement> audioPlace;
  std::vector<Ref<SceneObject>> showGameObj;

  void start() override;
  void update() override;

 private:
  Ref<ObjectTrigger> objectTrigger;
  bool isAudioEvent = false;
};

}  // namespace hw
