// An empty marker on wooden door blocks.
#pragma once

#include "core/World.h"

namespace hw {

class DoorWoodBlock : public Behaviour {};

}  // namespace hw
