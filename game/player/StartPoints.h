// Named start points of a scene ("StartPoints/<Room>"), one per room of the house, for
// testers who want to begin somewhere other than the main door.
#pragma once

#include <string>
#include <vector>

#include "core/World.h"

namespace hw {

// The names of the scene's start points, in scene order.
std::vector<std::string> startPointNames(World& world);
// Moves the player (the object tagged "Player") onto the named start point, facing its way
// with the view level. False when the scene has no such point or no player.
bool putPlayerAt(World& world, const std::string& room);

}  // namespace hw
