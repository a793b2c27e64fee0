/*
 * Registers one button operation whose empty body leaves everything unchanged.
 */
#include "game/flow/GraphicSettingsMenu.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(GraphicSettingsMenu) { HW_OP(MotionBlur); }

void GraphicSettingsMenu::MotionBlur() {}

}  // namespace hw
