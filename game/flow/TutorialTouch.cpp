/*
 * Advances through a list of sprites, one per press.
 */
#include "game/flow/TutorialTouch.h"

#include "core/FieldCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace hw {

HW_REGISTER(TutorialTouch) {
  HW_FIELD(tutSprite);
  HW_FIELD(tutorialImg);
  HW_FIELD(PanelTut);
  HW_OP(ChangeSprite);
}

void TutorialTouch::ChangeSprite() {
  // The cast keeps an empty list at -1 instead of wrapping, so the panel hides at once.
  if (i >= static_cast<int>(tutSprite.size()) - 1) {
    PanelTut->setActive(false);
    return;
  }
  ++i;
  tutorialImg->sprite = at(tutSprite, i);
}

}  // namespace hw
