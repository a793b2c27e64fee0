// What a widget's behaviours are told about a pointer (a finger, or the mouse acting as one).
#pragma once

#include <cstdint>

#include "core/Math.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace hw {

struct PointerEventData {
  int64_t pointerId = 0;          // the finger id (the mouse is InputSystem::kMouseFinger)
  Vector2 position;               // pixels, origin bottom-left
  Vector2 delta;                  // drag moments: movement since the last drag event; others: this frame's movement
  Vector2 pressPosition;          // where the press began
  Ref<SceneObject> pointerPress;  // the widget that received the press
  bool dragging = false;
};

}  // namespace hw
