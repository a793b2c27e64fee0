#include "game/interaction/ObjectTrigger.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "core/FieldCodecs.h"

namespace hw {

HW_REGISTER(ObjectTrigger) {
  t.field("cam", &ObjectTrigger::cam);
  t.field("isTrigger", &ObjectTrigger::isTrigger);
  t.field("isInteractable", &ObjectTrigger::isInteractable);
  t.field("raylayers", &ObjectTrigger::raylayers);
  t.field("rayHitDis", &ObjectTrigger::rayHitDis);
}

void ObjectTrigger::start() { outline = object().getComponent<Outline>(); }

void ObjectTrigger::update() {
  ray = cam->viewportPointToRay({0.5f, 0.5f, 0});
  std::optional<RaycastHit> hit = Physics::raycast(world(), ray, rayHitDis, raylayers);
  if (hit) {
    SceneObject& hitObject = *hit->object;
    if (hitObject.compareTag("Interactable")) {
      triggerObject = Ref<SceneObject>(hitObject);
      isTrigger = true;
      isInteractable = true;
      outline = hitObject.getComponent<Outline>();
      if (outline) {
        outline->mode = Outline::Mode::OutlineVisible;
        outline->width = 5;
      }
    } else if (hitObject.compareTag("Rotatable")) {
      interactableGameObj = Ref<SceneObject>(hitObject);
    } else {
      isTrigger = false;
      isInteractable = false;
    }
    return;
  }
  if (outline) {
    outline->width = 0;
    outline->mode = Outline::Mode::OutlineHidden;
  }
  triggerObject.reset();
  isTrigger = false;
}

}  // namespace hw
