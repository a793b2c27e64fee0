#include "engine/ui/RectPlacement.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(RectPlacement) {
  t.field("anchorMin", &RectPlacement::anchorMin);
  t.field("anchorMax", &RectPlacement::anchorMax);
  t.field("pivot", &RectPlacement::pivot);
  t.field("anchoredPosition", &RectPlacement::anchoredPosition);
  t.field("sizeDelta", &RectPlacement::sizeDelta);
}

}  // namespace hw
