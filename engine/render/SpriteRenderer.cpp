#include "engine/render/SpriteRenderer.h"

#include "engine/render/internal/Membership.h"
#include "core/FieldCodecs.h"

namespace hw {

template class RenderMember<SpriteRenderer>;

HW_REGISTER(SpriteRenderer) {
  t.field("sprite", &SpriteRenderer::sprite).field("color", &SpriteRenderer::color);
  t.field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

}  // namespace hw
