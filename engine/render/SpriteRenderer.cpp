/*
 * Registers the sprite renderer's fields and instantiates the RenderMember base it derives from.
 */
#include "engine/render/SpriteRenderer.h"

#include "core/FieldCodecs.h"
#include "engine/render/internal/Membership.h"

namespace hw {

template class RenderMember<SpriteRenderer>;

HW_REGISTER(SpriteRenderer) {
  HW_FIELD(sprite);
  HW_FIELD(color);
  HW_FIELD(pixelsPerUnit);
}

}  // namespace hw
