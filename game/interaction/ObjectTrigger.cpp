/*
 * Casts a ray each frame and publishes what it meets through triggerObject and two flags, which
 * the inspect button, the items and the name labels read. The tag of the hit object decides which
 * of these change.
 */
#include "game/interaction/ObjectTrigger.h"

#include "core/FieldCodecs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"

namespace hw {

HW_REGISTER(ObjectTrigger) {
  HW_FIELD(cam);
  HW_FIELD(isTrigger);
  HW_FIELD(isInteractable);
  HW_FIELD(raylayers);
  HW_FIELD(rayHitDis);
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
      // The flags and triggerObject keep their values from earlier frames here.
      interactableGameObj = Ref<SceneObject>(hitObject);
    } else {
      // Lowers the flags but keeps triggerObject, so code comparing only that reference still sees
      // the previous object.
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
  // isInteractable may stay true; InspectButton needs both flags, so this alone hides its inspect
  // button.
  isTrigger = false;
}

}  // namespace hw
