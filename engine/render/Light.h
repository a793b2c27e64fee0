// A light source. Switching it (or its object) off takes effect from the next render.
#pragma once

#include "game/core/Component.h"
#include "game/core/Math.h"

namespace hw {

enum class LightType { Point, Spot, Directional };

class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;      // Point and Spot: the light fades to nothing at this distance
  float spotAngle = 30;  // Spot: full cone angle in degrees

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace hw
