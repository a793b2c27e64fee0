// A one-off scare in a trigger volume, for whatever enters it: a sound at a point, one bool
// of an animated object, objects shown (and others hidden 5 s later), the anklet spirit
// switched off, the game ended if configured; the volume removes itself 1 s after the hide
// when asked to. Latched for the life of the object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/World.h"

namespace hw {

class Animator;
class AudioClip;
class AudioSource;
class GameManager;

class JumpscareTrigger : public Behaviour {
 public:
  bool isItemDestroy = false;
  Ref<Animator> objAnim;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> audioClip;
  Ref<Placement> target;
  float pitch = 1;
  float volume = 1;
  std::vector<Ref<SceneObject>> showGameObj;
  std::vector<Ref<SceneObject>> HideGameObj;
  std::string animParameter;
  bool paramBool = false;
  Ref<SceneObject> aiAnkletGbj;
  bool isGameOverT = false;

  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Sequence WaitAndHide();

  bool isTriggered = false;
  Ref<GameManager> gameManager;
};

}  // namespace hw
