// The finale: the player entering brings the cloth figure out at a set spot, facing the
// player, stops the walk for good and starts a creepy bed. Looking at her (the probe finds
// her) silences the bed; 0.2 s later she blows the candle out, and 0.4 s after the look the
// game is finished and the closing screen shows.
#pragma once

#include <memory>
#include <string>

#include "core/World.h"

namespace hw {

class Animator;
class AudioClip;
class AudioSource;
class GameManager;
class ObjectTrigger;
class PlayerMovementScript;

class GhostClothTrigger : public Behaviour {
 public:
  Ref<Animator> ghostAnim;
  std::string animParam;
  Ref<SceneObject> Ghost;
  Ref<SceneObject> candle;
  Ref<Placement> playerTrans;
  Ref<SceneObject> ThankYouForPlaying;
  Ref<Placement> witchTransf;
  Ref<SceneObject> bgCreepyAudioSource;
  Ref<AudioSource> ghostAudioSource;
  std::shared_ptr<AudioClip> clip;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Sequence WaitForBlow();
  Sequence ThankYou();

  Ref<ObjectTrigger> objTrigger;
  Ref<PlayerMovementScript> playerMovementScript;
  Ref<GameManager> gameManager;
  bool isGhostEnabled = false;
  bool isblown = false;
  bool isTrigger = false;
  bool isGhostBehind = false;
};

}  // namespace hw
