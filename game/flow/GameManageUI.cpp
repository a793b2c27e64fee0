/*
 * Registers the panel reference that GameManager switches on after a loss.
 */
#include "game/flow/GameManageUI.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(GameManageUI) { HW_FIELD(gameOverUi); }

}  // namespace hw
