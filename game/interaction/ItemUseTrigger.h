// After the watched object's use: unlocks a door and forces objects shown and hidden every
// frame; a sound once. The flags stay readable after the object is destroyed.
#pragma once

#include <vector>

#include "core/World.h"

namespace hw {

class AudioClip;
class InspectItems;
class Rotate3DObj;

class ItemUseTrigger : public Behaviour {
 public:
  Ref<Rotate3DObj> rotate3DObj;
  Ref<InspectItems> doubleDoorScriptRotate;
  std::vector<Ref<SceneObject>> showObj;
  std::vector<Ref<SceneObject>> hideObj;
  Ref<SceneObject> audioSource;
  std::shared_ptr<AudioClip> audioClip;
  Ref<Placement> audioClipPlace;

  void update() override;

 private:
  bool isAudioPlayed = false;
};

}  // namespace hw
