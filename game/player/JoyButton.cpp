#include "game/player/JoyButton.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(JoyButton) {}
HW_REGISTER(Swiper) {}

}  // namespace hw
