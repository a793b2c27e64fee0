// The interaction probe: a ray from the centre of the view finds the current object (tagged
// "Interactable"), outlines it and raises the flags that show the inspect button.
#pragma once

#include "core/World.h"

namespace hw {

class Camera;
class Outline;

class ObjectTrigger : public Behaviour {
 public:
  Ref<Camera> cam;
  Ref<SceneObject> interactableGameObj;
  bool isTrigger = false;
  bool isInteractable = false;
  // Cleared only by a frame in which the ray hits nothing.
  Ref<SceneObject> triggerObject;
  LayerMask raylayers;
  float rayHitDis = 4;

  void start() override;
  void update() override;

 private:
  Ray ray;
  // Only the highlighter last switched on is ever switched off again.
  Ref<Outline> outline;
};

}  // namespace hw
