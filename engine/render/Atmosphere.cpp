/*
 * Copies the component's fields over the world's render settings whenever onEnable runs, so a
 * field edited afterwards has no effect until the next enabling; the registration lists the same
 * fields for saving and loading.
 */
#include "engine/render/Atmosphere.h"

#include "core/FieldCodecs.h"
#include "core/World.h"

namespace hw {

HW_ENUM(FogMode, "Linear", "Exponential", "ExponentialSquared")

void Atmosphere::onEnable() {
  RenderSettings& s = renderSettings(world());
  s.fog = fog;
  s.fogMode = fogMode;
  s.fogColor = fogColor;
  s.fogDensity = fogDensity;
  s.fogStartDistance = fogStartDistance;
  s.fogEndDistance = fogEndDistance;
  s.ambientLight = ambientLight;
  s.skyColor = skyColor;
}

HW_REGISTER(Atmosphere) {
  HW_FIELD(fog);
  HW_FIELD(fogMode);
  HW_FIELD(fogColor);
  HW_FIELD(fogDensity);
  HW_FIELD(fogStartDistance);
  HW_FIELD(fogEndDistance);
  HW_FIELD(ambientLight);
  HW_FIELD(skyColor);
}

}  // namespace hw
