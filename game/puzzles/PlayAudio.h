// Plays a door's open and close sounds, for calls from its animation.
#pragma once

#include "core/World.h"

namespace hw {

class AudioClip;
class AudioSource;

class PlayAudio : public Behaviour {
 public:
  Ref<AudioSource> soundSource;
  std::shared_ptr<AudioClip> doorOpen;
  std::shared_ptr<AudioClip> doorClose;

  void DoorOpen();
  void DoorClose();
};

}  // namespace hw
