/*
 * Registers the marker type without fields, since it holds no state.
 */
#include "game/inventory/ObjSlot.h"

#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(ObjSlot) {}

}  // namespace hw
