#include "engine/ui/CanvasGroup.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(CanvasGroup) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace hw
