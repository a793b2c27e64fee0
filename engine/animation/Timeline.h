// A cut-scene's timeline (JSON under content/animation/, "*.timeline.json"). Paths name
// objects below the cut-scene player's object; a leading "/" starts from the scene's roots.
//
//   { "duration": 6,
//     "tracks": [
//       { "type": "animation", "path": "Ghost", "clip": "animation/ghost_walk.clip.json", "start": 0, "speed": 1 },
//       { "type": "activation", "path": "Ghost", "start": 0, "end": 5 },
//       { "type": "audio", "path": "Ghost", "clip": "sounds/scream_1.ogg", "time": 1.5 } ] }
//
// An activation track keeps its object active from start until end and inactive otherwise
// while the timeline plays; an animation track holds its clip's last pose after the clip ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace hw {

class Timeline : public Asset {
 public:
  struct Track {
    enum class Kind { Animation, Activation, Audio };
    Kind kind = Kind::Animation;
    std::string path;
    std::shared_ptr<const AnimationClip> clip;  // Animation
    std::string soundPath;                      // Audio: an audio clip asset path
    float start = 0, end = 0, speed = 1;        // Audio plays at `start`
  };
  float duration = 0;
  std::vector<Track> tracks;
};

// Throws AssetError naming the file and the field.
std::shared_ptr<Timeline> loadTimelineFile(const std::string& fullPath);

}  // namespace hw
