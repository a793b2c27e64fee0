// Forces two pairs of object sets: one while the watched object is held, one from its use on.
#pragma once

#include <vector>

#include "core/World.h"

namespace hw {

class Rotate3DObj;

class ObjectRevealHide : public Behaviour {
 public:
  Ref<Rotate3DObj> rotate3DObj;
  std::vector<Ref<SceneObject>> hideObjects;
  std::vector<Ref<SceneObject>> showObjects;
  std::vector<Ref<SceneObject>> showHallObject;
  std::vector<Ref<SceneObject>> HideHallObject;

  void update() override;
};

}  // namespace hw
