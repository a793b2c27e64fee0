#include "engine/render/Outline.h"

#include "engine/render/internal/Membership.h"
#include "core/FieldCodecs.h"

namespace hw {

HW_ENUM(Outline::Mode, "OutlineVisible", "OutlineHidden")

template class RenderMember<Outline>;

HW_REGISTER(Outline) {
  t.field("mode", &Outline::mode).field("width", &Outline::width).field("color", &Outline::color);
}

}  // namespace hw
