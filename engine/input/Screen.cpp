/*
 * Looks up the world's InputSystem on each call and returns its screen size.
 */
#include "engine/input/Screen.h"

#include "engine/input/InputSystem.h"

namespace hw {

int Screen::width(World& world) { return world.system<InputSystem>().screenWidth(); }
int Screen::height(World& world) { return world.system<InputSystem>().screenHeight(); }

}  // namespace hw
