// The ghost on the landing: 5 s after the player enters, the girl acts, the player is held and
// turned toward a fixed orientation and the view zooms in by 50 degrees; 8 s later she is gone,
// the player's saved pace returns and the view zooms back out. The zoom eases 1 % of the gap
// per frame for the life of the behaviour. isGhostTrigger tells the horror sound to begin.
#pragma once

#include "core/World.h"

namespace hw {

class Animation;
class Camera;
class FPSController;
class PlayerMovementScript;

class GhostTrigger : public Behaviour {
 public:
  Ref<Animation> ghostAnim;
  Ref<SceneObject> girl;
  Ref<hw::Camera> cam;
  Ref<SceneObject> player;
  Ref<SceneObject> Camera;
  bool isGhostTrigger = false;
  bool isRotation = false;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Sequence Wait();

  Ref<PlayerMovementScript> playerController;
  Ref<FPSController> fPSController;
  float changedFieldOfView = 60;
  Quaternion playerDefPos = Quaternion::identity();
  float P_speed = 0;
  float C_sensitivity = 0;
  bool isWaiting = false;
};

}  // namespace hw
