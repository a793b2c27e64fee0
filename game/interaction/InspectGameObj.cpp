#include "game/interaction/InspectGameObj.h"

#include "core/FieldCodecs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectPlacement.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"

namespace hw {

HW_REGISTER(InspectGameObj) { HW_FIELD(inspectObjFunc); }

void InspectGameObj::start() {
  cam = world().findWithTag("MainCamera")->getComponent<Camera>();
  // The object named "InspectButton" with a button on it must exist, or this start fails
  // and the trigger never acts.
  TestButton = world().find("InspectButton")->getComponent<Button>();
  rectTransform = TestButton->object().getComponent<RectPlacement>();
  objTrigger = world().findFirst<ObjectTrigger>();
  inspectButton = world().findFirst<InspectButton>();
}

void InspectGameObj::update() {
  if (!objTrigger->isTrigger || objTrigger->triggerObject != &object() || !inspectButton->isInspectButtonPressed)
    return;
  // The bound operations still see the press; it is consumed after the list returns.
  inspectObjFunc.invoke();
  inspectButton->isInspectButtonPressed = false;
}

}  // namespace hw
