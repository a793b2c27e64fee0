#include "engine/ui/Text.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_ENUM(TextAlign, "Left", "Center", "Right")

HW_REGISTER(Text) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("color", &Text::color);
  t.field("alignment", &Text::alignment);
  t.field("raycastTarget", &Text::raycastTarget);
}

}  // namespace hw
