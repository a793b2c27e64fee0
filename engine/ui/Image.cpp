/*
 * Registers sprite, color and raycastTarget as the fields of Image.
 */
#include "engine/ui/Image.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(Image) {
  HW_FIELD(sprite);
  HW_FIELD(color);
  HW_FIELD(raycastTarget);
}

}  // namespace hw
