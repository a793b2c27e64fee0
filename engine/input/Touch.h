// One finger on the screen as the game sees it in a frame.
#pragma once

#include <cstdint>

#include "core/Math.h"

namespace hw {

// Began in the landing frame (zero movement), Moved or Stationary while down, and Ended or
// Canceled exactly once, in the frame the finger leaves (it is still listed in that frame).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int64_t fingerId = 0;
  Vector2 position;       // pixels, origin bottom-left, y up
  Vector2 deltaPosition;  // movement since the last frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace hw
