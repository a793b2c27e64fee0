/*
 * Registers onClick and interactable as the fields of Button.
 */
#include "engine/ui/Button.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(Button) {
  HW_FIELD(onClick);
  HW_FIELD(interactable);
}

}  // namespace hw
