// Finger turning of a held object (an inspected one, or the item chosen in the inventory
// panel): for every touch that moved this frame, a turn in world space about the camera's up
// direction by -(dx * rate * rate) degrees, then about the camera's left by
// -(dy * rate * rate), dx and dy in pixels. The object turns with the finger.
#pragma once

namespace hw {

class Placement;
class World;

void turnWithFingers(World& world, Placement& target, const Placement& camera, float rate);

}  // namespace hw
