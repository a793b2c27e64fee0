/*
 * Registers alpha, interactable and blocksRaycasts as the fields of CanvasGroup.
 */
#include "engine/ui/CanvasGroup.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(CanvasGroup) {
  HW_FIELD(alpha);
  HW_FIELD(interactable);
  HW_FIELD(blocksRaycasts);
}

}  // namespace hw
