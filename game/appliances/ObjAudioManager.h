// An object that sounds when the inspect button is pressed while the probe rests on it: the
// clip once at the object, with the configured pitch, volume and priority. The press is left
// for the object's own handler to clear; until then it sounds every frame.
#pragma once

#include <memory>

#include "core/World.h"

namespace hw {

class AudioClip;
class InspectButton;
class ObjectTrigger;

class ObjAudioManager : public Behaviour {
 public:
  std::shared_ptr<AudioClip> audioClip;
  Ref<SceneObject> audioGameObj;
  float pitch = 1;
  float volume = 1;
  int priority = 128;
  Ref<SceneObject> targetObj;

  void start() override;
  void update() override;

 private:
  Ref<ObjectTrigger> objTrigger;
  Ref<InspectButton> inspectButton;
};

}  // namespace hw
