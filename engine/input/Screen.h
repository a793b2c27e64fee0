// The screen size in pixels, as the input system last heard it from the platform (a resize
// event) or a script; 1280x720 until told otherwise.
#pragma once

namespace hw {

class World;

// The sizes a screen may have, each way, in pixels (--size and a script's "screen" line).
inline constexpr int kMinScreenSide = 16;
inline constexpr int kMaxScreenSide = 8192;

namespace Screen {
int width(World& world);
int height(World& world);
}  // namespace Screen

}  // namespace hw
