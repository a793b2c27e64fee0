// Touch input as behaviours reach it: free functions taking the world, as Physics::raycast
// does. Each forwards to the world's InputSystem, where the rules are written down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace hw::Input {

// This frame's touches, in order of first contact.
inline const std::vector<Touch>& touches(World& world) { return world.system<InputSystem>().touches(); }
inline int touchCount(World& world) { return world.system<InputSystem>().touchCount(); }
// Throws std::out_of_range for an index outside 0..touchCount()-1.
inline const Touch& getTouch(World& world, int index) { return world.system<InputSystem>().getTouch(index); }

// Button 0 is the primary pointer: held while the left button or any touch is down.
inline bool getMouseButton(World& world, int button) { return world.system<InputSystem>().getMouseButton(button); }

// Fed like device events and seen from the next input stage: the demo and the tests play
// the game through these.
inline void pressFinger(World& world, int64_t fingerId, Vector2 position) {
  world.system<InputSystem>().pressFinger(fingerId, position);
}
inline void moveFinger(World& world, int64_t fingerId, Vector2 position) {
  world.system<InputSystem>().moveFinger(fingerId, position);
}
inline void releaseFinger(World& world, int64_t fingerId, Vector2 position) {
  world.system<InputSystem>().releaseFinger(fingerId, position);
}
// A tap at the centre of the named button; an unknown or hidden one gives a diagnostic.
inline void tap(World& world, const std::string& buttonName) { world.system<InputSystem>().tap(buttonName); }
inline void playScript(World& world, InputScript script) { world.system<InputSystem>().playScript(std::move(script)); }

}  // namespace hw::Input
