/*
 * Registers the touch widget with an empty list, leaving Pressed unlisted.
 */
#include "game/player/JoyButton.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(JoyButton) {}

}  // namespace hw
