// Line segments for a debug overlay: collider wireframes, recent rays, navigation-mesh edges.
#pragma once

#include <vector>

#include "core/Math.h"

namespace hw {

struct DebugLine {
  Vector3 a, b;
  Color c;
};
using DebugLines = std::vector<DebugLine>;

// Off by default; when on, the physics system records rays and gathers wireframes.
inline bool physicsDebugDraw = false;

}  // namespace hw
