// A gamepad plays through the same path as fingers: its left stick pushes the on-screen
// joystick (as W/A/S/D do), its right stick drags a finger of its own on the right half of
// the screen (as a look drag does; let go, it rests a frame and lifts), and its buttons tap
// on-screen buttons by name. Escape on
// a keyboard taps the pause button the same way.
#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/input/DeviceEvents.h"

namespace hw::gamepad {

// Deflections shorter than this read 0; beyond it the stick reads 0..1 again.
inline constexpr float kDeadZone = 0.2f;
// The look finger lands at the middle of the right half (fractions of the screen), clear of
// every control, and a full tilt moves it this far each frame. The look turns by pixels ×
// gain × frame time, so a fixed step per frame turns at one speed whatever the frame rate:
// 150 degrees a second at the house's gain of 10.
inline constexpr Vector2 kLookStart{0.75f, 0.5f};
inline constexpr float kLookPixelsPerFrame = 15;

// The on-screen buttons a gamepad button presses, in order: the first one a finger could
// press now (shown, on the screen, not covered) is tapped; none, nothing happens.
const std::vector<std::string>& targets(PadButton button);
// The same for the Escape key.
const std::vector<std::string>& escapeTargets();

// The stick's deflection with the dead zone taken out, at most 1 long.
Vector2 shaped(Vector2 raw);

}  // namespace hw::gamepad
