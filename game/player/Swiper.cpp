/*
 * Registers the empty behaviour, with no fields or operations to list.
 */
#include "game/player/Swiper.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(Swiper) {}

}  // namespace hw
