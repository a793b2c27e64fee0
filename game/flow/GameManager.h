// One per play scene: applies the stored graphics quality and asks for a rewarded advert at
// start; once isGameOver is set (a game-ending scare), shakes the camera, freezes the
// player, silences the ambient sound and shows the game-over panel 3 s later with one more
// rewarded advert; toggles the pause menu; restarts, returns to the menu and finishes.
#pragma once

#include <vector>

#include "core/Sequence.h"
#include "core/World.h"

namespace hw {

class Animator;
class FPSController;
class GameManageUI;
class KovexRewardedAds;
class PlayerMovementScript;

class GameManager : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> Audio;
  bool isGameOver = false;
  Ref<SceneObject> cam;
  Ref<FPSController> fPSController;
  Ref<PlayerMovementScript> playerMovementScript;
  Ref<GameManageUI> gameManageUI;
  Ref<Animator> pausemenuAnimator;
  bool isPausedPressed = false;
  bool isRewardedAdShown = false;
  bool isGameFinished = false;
  Ref<KovexRewardedAds> rewardedAds;

  void Restart();
  void MainMBtn();
  void PauseBtn();
  void GameFinished();

  void start() override;
  void update() override;

 private:
  void GameOver();
  void silenceAudio();
  Sequence WaitForGameOverUI();
};

}  // namespace hw
