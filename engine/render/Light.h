// A light source. Switching it (or its object) off takes effect from the next render.
#pragma once

#include <cmath>

#include "core/Component.h"
#include "core/Math.h"
#include "engine/render/RenderMember.h"

namespace hw {

enum class LightType { Point, Spot, Directional };

class Light : public RenderMember<Light> {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;      // Point and Spot: the light fades to nothing at this distance
  float spotAngle = 30;  // Spot: full cone angle in degrees
  // Point and Spot: may be the frame's one shadow-casting light (the strongest at the main
  // camera) when the quality level draws shadows.
  bool shadows = true;
  // A world box the light keeps to (its storey, or its room): a renderer, or a piece of a long
  // mesh, whose box has its centre outside it takes no light from it, so a lamp never shines
  // through a floor onto the walls of the room above (those walls reach up into the floor's
  // slab, so their boxes overlap the storey below; their centres do not). A size of zero on
  // any axis: no zone.
  Vector3 zoneCenter;
  Vector3 zoneSize;

  bool hasZone() const { return zoneSize.x > 0 && zoneSize.y > 0 && zoneSize.z > 0; }
  // The light may fall on a box centred at `p`: it has no zone, or the zone holds `p`.
  bool zoneHolds(Vector3 p) const {
    Vector3 d = p - zoneCenter;
    return !hasZone() || (std::fabs(d.x) <= zoneSize.x * 0.5f && std::fabs(d.y) <= zoneSize.y * 0.5f &&
                          std::fabs(d.z) <= zoneSize.z * 0.5f);
  }

 private:
};

}  // namespace hw
