// A ghost set walking with a scream by whatever enters the volume, gone 5 s later. The
// volume's box collider goes off at the firing, so it screams once.
#pragma once

#include <memory>

#include "core/World.h"

namespace hw {

class Animator;
class AudioClip;
class AudioSource;

class GhostInteractiveTrigger : public Behaviour {
 public:
  Ref<Animator> ghostAnim;
  Ref<SceneObject> ghost;
  Ref<AudioSource> jumpscareAudio;
  std::shared_ptr<AudioClip> jumpscareClip;

  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Sequence wait();

  bool isEnter = false;
};

}  // namespace hw
