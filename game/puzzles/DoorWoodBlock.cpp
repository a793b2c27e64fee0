/*
 * Registers the marker, which has no fields or operations.
 */
#include "game/puzzles/DoorWoodBlock.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(DoorWoodBlock) {}

}  // namespace hw
