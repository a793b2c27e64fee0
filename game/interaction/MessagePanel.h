// The shared message panel: the text widget on the object named "DoorInfoText", shown by the
// animation of the object named "DoorPanel" while its "isMessagePop" is true. Locked doors,
// the television and an object refused for full hands show their messages on it.
#pragma once

#include <string>

#include "core/World.h"

namespace hw {

class Animator;
class Text;

struct MessagePanel {
  Ref<Text> text;
  Ref<Animator> animator;

  // Both found by name, for a start moment; an absent one fails show(), not the start.
  static MessagePanel find(World& world);
  // Puts up `message` and takes the panel down two seconds later, in a sequence of `owner`
  // (it ends early if the owner's object goes). The first of overlapping messages to end
  // takes the panel down.
  void show(Behaviour& owner, const std::string& message) const;
};

}  // namespace hw
