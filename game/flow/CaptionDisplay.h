// Captions for the sounds the player hears, when the captions setting is on: each clip named
// in the captions file (ClipCaptions) shows its words while it sounds within hearing, the
// newest at the bottom line. A sound within hearing is playing, not muted and louder at the
// ears than a small floor (a positioned source beyond its maximum distance is silent); the
// player's volume settings do not count, so a player who turned the game down still reads.
// A caption stays at least kMinSeconds, so a short sting can be read; the same words from two
// sources show once. A captions file that cannot be read is reported when the scene starts
// and the game goes on without captions. Once warm, a frame allocates nothing.
#pragma once

#include <string>
#include <vector>

#include "core/World.h"
#include "engine/audio/AudioSystem.h"

namespace hw {

class ClipCaptions;

class CaptionDisplay : public Behaviour {
 public:
  static constexpr float kMinSeconds = 2.0f;
  static constexpr float kAudibleGain = 0.02f;

  // The caption lines from the bottom up, each an object with its backing image and a Text
  // beneath it; inactive while it has nothing to say.
  std::vector<Ref<SceneObject>> lines;
  std::string captionsFile = "sounds/captions.json";

  void awake() override;
  void update() override;

 private:
  struct Caption {
    std::string words;
    uint64_t order;  // when it appeared
    float age;       // seconds shown
    bool heard;      // its sound was within hearing in the last audio step
  };
  void show();

  std::shared_ptr<const ClipCaptions> table_;
  std::vector<Caption> captions_;  // oldest first
  std::vector<Sounding> sounding_;
  uint64_t appeared_ = 0;
};

}  // namespace hw
