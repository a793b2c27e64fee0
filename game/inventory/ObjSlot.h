// An empty marker on slot objects.
#pragma once

#include "core/World.h"

namespace hw {

class ObjSlot : public Behaviour {};

}  // namespace hw
