#include "engine/ui/Button.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(Button) {
  t.field("onClick", &Button::onClick);
  t.field("interactable", &Button::interactable);
}

}  // namespace hw
