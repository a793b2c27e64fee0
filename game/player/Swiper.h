// An empty behaviour kept so scenes that place it still load.
#pragma once

#include "core/World.h"

namespace hw {

class Swiper : public Behaviour {};

}  // namespace hw
