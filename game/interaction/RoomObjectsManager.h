// Opens a door 5 seconds after both watched objects are held (one wait per such frame).
#pragma once

#include "core/World.h"

namespace hw {

class Rotate3DObj;

class RoomObjectsManager : public Behaviour {
 public:
  Ref<Rotate3DObj> toyRotate3D;
  Ref<Rotate3DObj> KnifeRotate3D;
  Ref<SceneObject> doorInspectItem;

  void update() override;

 private:
  Sequence Wait();
};

}  // namespace hw
