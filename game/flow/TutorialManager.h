// Opens the tutorial panel that a volume asked for, in the frame the volume was entered; the
// panel's button closes the panel asked for last.
#pragma once

#include <vector>

#include "core/World.h"

namespace hw {

class TutorialManager : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> tut;
  int colliderNo = 0;
  bool isTrigger = false;

  void Close();
  void update() override;
};

}  // namespace hw
