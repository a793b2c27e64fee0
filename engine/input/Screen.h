// The screen size in pixels, as the input system last heard it from the platform (a resize
// event) or a script; 1280x720 until told otherwise.
#pragma once

namespace hw {

class World;

namespace Screen {
int width(World& world);
int height(World& world);
}  // namespace Screen

}  // namespace hw
