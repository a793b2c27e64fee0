// A light source. Switching it (or its object) off takes effect from the next render.
#pragma once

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
  // mesh, whose box lies wholly outside it takes no light from it, so a lamp never shines
  // through a floor onto the walls of the room above. A size of zero on any axis: no box.
  Vector3 zoneCenter;
  Vector3 zoneSize;

  bool hasZone() const { return zoneSize.x > 0 && zoneSize.y > 0 && zoneSize.z > 0; }
  // The light may fall on the world box [lo, hi]: it has no zone, or the box overlaps it.
  bool zoneTakesIn(Vector3 lo, Vector3 hi) const {
    return !hasZone() || boxesOverlap(lo, hi, zoneCenter - zoneSize * 0.5f, zoneCenter + zoneSize * 0.5f);
  }
  // Boxes that only touch do not overlap: a storey's walls end where the floor above begins.
  static bool boxesOverlap(Vector3 lo, Vector3 hi, Vector3 zoneLo, Vector3 zoneHi) {
    return lo.x < zoneHi.x && hi.x > zoneLo.x && lo.y < zoneHi.y && hi.y > zoneLo.y && lo.z < zoneHi.z &&
           hi.z > zoneLo.z;
  }

 private:
};

}  // namespace hw
