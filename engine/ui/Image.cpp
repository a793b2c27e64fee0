#include "engine/ui/Image.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(Image) {
  t.field("sprite", &Image::sprite);
  t.field("color", &Image::color);
  t.field("raycastTarget", &Image::raycastTarget);
}

}  // namespace hw
