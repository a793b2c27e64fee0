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
  t.field("fog", &Atmosphere::fog).field("fogMode", &Atmosphere::fogMode).field("fogColor", &Atmosphere::fogColor);
  t.field("fogDensity", &Atmosphere::fogDensity).field("fogStartDistance", &Atmosphere::fogStartDistance);
  t.field("fogEndDistance", &Atmosphere::fogEndDistance).field("ambientLight", &Atmosphere::ambientLight);
  t.field("skyColor", &Atmosphere::skyColor);
}

}  // namespace hw
