#include "engine/render/Light.h"

#include "engine/render/internal/Membership.h"
#include "core/FieldCodecs.h"

namespace hw {

HW_ENUM(LightType, "Point", "Spot", "Directional")

template class RenderMember<Light>;

HW_REGISTER(Light) {
  // "type" names the component in scene files, so the light kind is "lightType".
  t.field("lightType", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity);
  t.field("range", &Light::range).field("spotAngle", &Light::spotAngle);
}

}  // namespace hw
