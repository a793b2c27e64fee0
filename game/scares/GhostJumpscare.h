// The ghost girl's rush: the player entering starts her cut-scene; 5 s later she closes 30 %
// of the distance to the player every frame for 1 s, unlocking a door, and is gone.
#pragma once

#include "core/World.h"

namespace hw {

class CutScenePlayer;

class GhostJumpscare : public Behaviour {
 public:
  Ref<SceneObject> player;
  Ref<SceneObject> ghostGirl;
  Ref<SceneObject> doors;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Sequence GhostJScare();

  Ref<CutScenePlayer> ghostDirector;
  bool isJumpScare = false;
  bool isRunning = false;
};

}  // namespace hw
