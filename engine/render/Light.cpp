#include "engine/render/Light.h"

#include "core/FieldCodecs.h"
#include "engine/render/internal/Membership.h"

namespace hw {

HW_ENUM(LightType, "Point", "Spot", "Directional")

template class RenderMember<Light>;

HW_REGISTER(Light) {
  // "type" names the component in scene files, so the light kind is "lightType".
  t.field("lightType", &Light::type);
  HW_FIELD(color);
  HW_FIELD(intensity);
  HW_FIELD(range);
  HW_FIELD(spotAngle);
  HW_FIELD(shadows);
  HW_FIELD(zoneCenter);
  HW_FIELD(zoneSize);
}

}  // namespace hw
