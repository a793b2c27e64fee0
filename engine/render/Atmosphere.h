// Puts a scene's fog and ambient light into the renderer when it comes to life. Later
// run-time changes go straight to renderSettings(world).
#pragma once

#include "core/Component.h"
#include "engine/render/Graphics.h"

namespace hw {

class Atmosphere : public Component {
 public:
  bool fog = RenderSettings{}.fog;
  FogMode fogMode = RenderSettings{}.fogMode;
  Color fogColor = RenderSettings{}.fogColor;
  float fogDensity = RenderSettings{}.fogDensity;
  float fogStartDistance = RenderSettings{}.fogStartDistance;
  float fogEndDistance = RenderSettings{}.fogEndDistance;
  Color ambientLight = RenderSettings{}.ambientLight;
  Color skyColor = RenderSettings{}.skyColor;

  void onEnable() override;
};

}  // namespace hw
