// The tube-light corridor: whatever enters shuts and locks the door behind, and the volume
// removes itself. Then, every frame: the fog off, the far clip at 45, a drone once, and the
// tube lights one at a time (2, 5 and 8 s after the entry) with a scream at each step; the
// witch stands under the first two and is gone at the third, which leaves all dark.
#pragma once

#include <memory>
#include <vector>

#include "core/World.h"

namespace hw {

class AudioClip;
class AudioSource;
class Camera;

class TubelightJumpscare : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> lights;
  float Timer = 2;
  std::vector<Ref<Placement>> transPoints;
  Ref<SceneObject> witchObj;
  Ref<AudioSource> Bgsource;
  std::shared_ptr<AudioClip> bgClip;
  Ref<AudioSource> singleSource;
  std::shared_ptr<AudioClip> jumpscare;
  std::vector<Ref<SceneObject>> showObj;
  Ref<Camera> focalCam;
  Ref<SceneObject> door;

  void PlayBGScary();

  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void lightStep();

  bool isTrigger = false;
  int i = 0;
  bool isPlayBgScary = false;
};

}  // namespace hw
