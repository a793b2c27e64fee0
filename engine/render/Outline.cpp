/*
 * Registers the outline's mode, width and colour as its fields, and names its two modes.
 */
#include "engine/render/Outline.h"

#include "core/FieldCodecs.h"
#include "engine/render/internal/Membership.h"

namespace hw {

HW_ENUM(Outline::Mode, "OutlineVisible", "OutlineHidden")

template class RenderMember<Outline>;

HW_REGISTER(Outline) {
  HW_FIELD(mode);
  HW_FIELD(width);
  HW_FIELD(color);
}

}  // namespace hw
