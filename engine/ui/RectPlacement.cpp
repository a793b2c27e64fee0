/*
 * Registers the anchors, pivot, position and size; layout state stays unregistered.
 */
#include "engine/ui/RectPlacement.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(RectPlacement) {
  HW_FIELD(anchorMin);
  HW_FIELD(anchorMax);
  HW_FIELD(pivot);
  HW_FIELD(anchoredPosition);
  HW_FIELD(sizeDelta);
}

}  // namespace hw
