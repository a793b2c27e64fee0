// After the watched object's use: a breaking sound three times, 0.7 s apart (plus a frame).
#pragma once

#include "core/World.h"

namespace hw {

class AudioClip;
class Rotate3DObj;

class WoodBreak : public Behaviour {
 public:
  Ref<Rotate3DObj> rotate3DObj;
  Ref<SceneObject> singleAudioSource;
  std::shared_ptr<AudioClip> clip;

  void update() override;

 private:
  Sequence Wait();
  bool isAudioPlay = false;
  bool isItem = false;
  float volume = 0.5f;
  float pitch = 1;
  int i = 0;
};

}  // namespace hw
