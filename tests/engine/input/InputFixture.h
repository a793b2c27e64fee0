// A world with its input system, stepped one 1/60 s frame at a time.
#pragma once

#include "engine/input/InputSystem.h"

namespace hw::test {

struct InputFrame {
  World world;
  InputSystem& input = world.system<InputSystem>();
  void step() { world.frame(1 / 60.f); }
};

}  // namespace hw::test
