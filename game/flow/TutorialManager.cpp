/*
 * Polls the request flag and activates the numbered panel.
 */
#include "game/flow/TutorialManager.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(TutorialManager) {
  HW_FIELD(tut);
  HW_OP(Close);
}

void TutorialManager::update() {
  if (!isTrigger) return;
  at(tut, colliderNo)->setActive(true);
  // Cleared so that a closed panel is not reopened next frame.
  isTrigger = false;
}

void TutorialManager::Close() { at(tut, colliderNo)->setActive(false); }

}  // namespace hw
