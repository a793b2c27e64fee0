// An animation controller (JSON under content/animation/, "*.controller.json"): named
// parameters, states that play clips, and transitions between them.
//
//   { "parameters": [ { "name": "isDoorOpen", "type": "bool", "default": false } ],
//     "defaultState": "Closed",
//     "states": [ { "name": "Closed", "clip": "animation/door_closed.clip.json" },
//                 { "name": "Opening", "clip": "animation/door_open.clip.json", "speed": 1, "loop": false } ],
//     "transitions": [
//       { "from": "Closed", "to": "Opening", "conditions": [ { "parameter": "isDoorOpen", "equals": true } ] },
//       { "from": "Opening", "to": "Open", "exitTime": 1 },
//       { "from": "any", "to": "Shot", "conditions": [ { "parameter": "fire" } ] } ] }
//
// Parameter types: bool, trigger, int, float. Conditions: a trigger or bool named alone is
// "raised/true"; "equals", "notEquals", "greater", "less" compare. "exitTime" is a fraction of
// the state's clip length; a transition with one waits for it. "any" transitions never
// re-enter the state they lead to. "duration" (a blend time) is accepted; states switch at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace hw {

class AnimatorController : public Asset {
 public:
  enum class ParameterType { Bool, Trigger, Int, Float };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state animates nothing
    float speed = 1;
    bool loop = false;
  };
  struct Condition {
    enum class Test { IsTrue, Equals, NotEquals, Greater, Less };
    int parameter = 0;
    Test test = Test::IsTrue;
    float threshold = 0;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;
    float duration = 0;
  };

  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int defaultState = 0;

  int parameterIndex(const std::string& name) const;
  int stateIndex(const std::string& name) const;
};

// Throws AssetError naming the file and the field.
std::shared_ptr<AnimatorController> loadAnimatorControllerFile(const std::string& fullPath);

}  // namespace hw
