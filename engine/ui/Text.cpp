/*
 * Registers a text's public fields and its SetText operation, leaving the wrapped-line cache out.
 */
#include "engine/ui/Text.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_ENUM(TextAlign, "Left", "Center", "Right")

HW_REGISTER(Text) {
  HW_FIELD(text);
  HW_FIELD(fontSize);
  HW_FIELD(color);
  HW_FIELD(alignment);
  HW_FIELD(raycastTarget);
  HW_FIELD(font);
  HW_FIELD(wrap);
  HW_FIELD(scrollbar);
  // Only replaces the string; the next layout sees the difference and rewraps a wrapped text.
  HW_OP(SetText);
}

}  // namespace hw
