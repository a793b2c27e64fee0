// Where the player's ears are: the first enabled listener on an active object, or else the
// object tagged "MainCamera".
#pragma once

#include "core/Component.h"

namespace hw {

class AudioListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace hw
