// An animation clip (JSON under content/animation/, "*.clip.json"): curves keyed on objects
// below the animated one, and calls to behaviour operations at given times.
//
//   { "length": 1, "loop": false,
//     "curves": [
//       { "path": "Hinge", "property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]] },
//       { "path": "Drawer", "property": "localPosition", "channel": 2, "keys": [[0, 0], [1, 0.6]] },
//       { "path": "", "property": "active", "keys": [[0, true], [0.5, false]] },
//       { "path": "Panel", "property": "Image.color", "channel": 3, "keys": [[0, 0], [0.2, 1]] } ],
//     "events": [ { "time": 0, "path": "", "type": "PlayAudio", "op": "DoorOpen" } ] }
//
// Properties: localPosition, localEulerAngles (all three angles per key), localScale, active,
// or "Type.field" for any numeric registered field. Values interpolate linearly between keys;
// bools (active, bool fields) step. "length" defaults to the last key or event time.
#pragma once

#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/TypeRegistry.h"

namespace hw {

struct AnimationCurve {
  enum class Property { Position, Rotation, Scale, Active, Field };
  std::string path;  // below the animated object; "" is the object itself
  Property property = Property::Position;
  std::string typeName, fieldName;  // Property::Field
  int channel = 0;
  bool step = false;
  std::vector<std::pair<float, float>> keys;  // (time, value), times ascending

  float sample(float t) const;
};

struct AnimationEvent {
  float time = 0;
  std::string path;
  std::string typeName;  // optional: the operation's component type
  std::string op;
  Argument argument;       // for object arguments, objectPath names the object
  std::string objectPath;  // relative to the animated object
};

class AnimationClip : public Asset {
 public:
  float length = 0;
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;
};

// Throws AssetError naming the file and the field.
std::shared_ptr<AnimationClip> loadAnimationClipFile(const std::string& fullPath);

}  // namespace hw
