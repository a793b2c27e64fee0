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

 private:
};

}  // namespace hw
