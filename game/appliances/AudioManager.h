// The horror bed: silent at start; the first frame the landing's ghost event is set, its
// sound plays once and the source fades in by about 0.001 a frame, to full volume and no
// further. It never starts twice.
#pragma once

#include <memory>
#include <vector>

#include "core/World.h"

namespace hw {

class AudioClip;
class AudioSource;
class GhostTrigger;

class AudioManager : public Behaviour {
 public:
  Ref<AudioSource> audioSource;
  Ref<AudioSource> BGAmbience;  // not used
  std::vector<std::shared_ptr<AudioClip>> soundeffects;
  bool isHorrorSound = false;
  bool isVolume = false;

  void start() override;
  void update() override;

 private:
  Ref<GhostTrigger> ghostTrigger;
};

}  // namespace hw
