// Raw device events as the platform layer reads them, before the input system turns them
// into touches, mouse state and keys. Positions are window pixels with the origin at the
// bottom-left corner and y up.
#pragma once

#include <cstdint>
#include <vector>

#include "core/World.h"

namespace hw {

enum class DeviceEventKind {
  FingerDown,
  FingerMove,
  FingerUp,
  FingerCancel,
  MouseMove,
  MouseButton,
  Key,
  Resize,
  Focus,      // the app comes to the front (down) or goes to the background
  PadButton,  // a gamepad button, by PadButton
  PadAxis,    // a gamepad stick axis, by PadAxis
};

// Keys the game reads; anything else arrives as Other.
enum class KeyCode { Other, W, A, S, D, E, Escape, Space, Up, Down, Left, Right };

// A gamepad's buttons as SDL's game-controller interface names them (A at the bottom of the
// four face buttons).
enum class PadButton { A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight };
inline constexpr int kPadButtons = static_cast<int>(PadButton::DpadRight) + 1;
// Stick axes in -1..1, x to the right and y up (the stick pushed away from the player).
enum class PadAxis { LeftX, LeftY, RightX, RightY };
inline constexpr int kPadAxes = 4;

// Finger events carry the finger's position; MouseMove the pointer position and its relative
// motion (the only thing that changes while the cursor is locked); MouseButton the pointer
// position at the press or release; Resize the new size in x and y; PadAxis its value in x.
struct DeviceEvent {
  DeviceEventKind kind = DeviceEventKind::MouseMove;
  int64_t fingerId = 0;
  float x = 0, y = 0;    // position (or new size for Resize, or the axis value)
  float dx = 0, dy = 0;  // relative motion for MouseMove
  int button = 0;        // 1 = left, 2 = middle, 3 = right (as SDL numbers them); a PadButton or PadAxis
  bool down = false;     // pressed; for Focus, in front
  KeyCode key = KeyCode::Other;
};

// Filled by the platform between frames; drained by the input system in the input stage.
class DeviceEventQueue : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  void push(const DeviceEvent& e) { events_.push_back(e); }
  std::vector<DeviceEvent>& events() { return events_; }

 private:
  std::vector<DeviceEvent> events_;
};

}  // namespace hw
