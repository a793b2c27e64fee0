// The options panel's behaviour: it has no fields, and its one button does nothing yet.
#pragma once

#include "core/World.h"

namespace hw {

class GraphicSettingsMenu : public Behaviour {
 public:
  void MotionBlur();
};

}  // namespace hw
