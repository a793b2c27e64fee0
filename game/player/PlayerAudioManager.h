// Footsteps: a random clip at most once a second while the walk says the player walks.
#pragma once

#include <vector>

#include "core/World.h"

namespace hw {

class AudioClip;
class AudioSource;

class PlayerAudioManager : public Behaviour {
 public:
  std::vector<std::shared_ptr<AudioClip>> footStep;
  Ref<AudioSource> footStepAudio;
  bool isWalking = false;
  bool isFootStepPlaying = false;

  void update() override;

 private:
  Sequence Wait();
};

}  // namespace hw
