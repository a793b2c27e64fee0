// The inspect trigger on an interactable object: an inspect tap aimed at this object
// invokes the configured event list, then consumes the tap.
#pragma once

#include "core/EventList.h"
#include "core/World.h"

namespace hw {

class Button;
class Camera;
class InspectButton;
class ObjectTrigger;
class RectPlacement;

class InspectGameObj : public Behaviour {
 public:
  EventList inspectObjFunc;

  void start() override;
  void update() override;

 private:
  Ref<Camera> cam;
  Ref<Button> TestButton;
  Ref<ObjectTrigger> objTrigger;
  Ref<RectPlacement> rectTransform;
  Ref<InspectButton> inspectButton;
};

}  // namespace hw
