/*
 * Runs a play scene's start, loss, pause and finish. Other behaviours only set isGameOver; the
 * update polls it and, while it is set, repeats the whole game-over reaction every frame. The
 * delayed panel runs as a sequence, and separate flags keep the game-over and finish adverts to
 * one each.
 */
#include "game/flow/GameManager.h"

#include "game/flow/PlayerSettings.h"

#include "core/FieldCodecs.h"
#include "engine/animation/Animator.h"
#include "engine/render/Graphics.h"
#include "game/flow/CameraShake.h"
#include "game/flow/GameManageUI.h"
#include "game/flow/KovexRewardedAds.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

HW_REGISTER(GameManager) {
  HW_FIELD(Audio);
  HW_FIELD(cam);
  HW_FIELD(fPSController);
  HW_FIELD(playerMovementScript);
  HW_FIELD(gameManageUI);
  HW_FIELD(pausemenuAnimator);
  HW_FIELD(rewardedAds);
  HW_OP(Restart);
  HW_OP(MainMBtn);
  HW_OP(PauseBtn);
  HW_OP(GameFinished);
}

namespace {
constexpr float kGameOverPanelDelay = 3;
}  // namespace

void GameManager::start() {
  // Looked up first, because ShowAd is called on it at the end of this method.
  rewardedAds = world().findFirst<KovexRewardedAds>();
  cam = Ref<SceneObject>(world().findWithTag("MainCamera"));
  fPSController = world().findFirst<FPSController>();
  playerMovementScript = world().findFirst<PlayerMovementScript>();
  gameManageUI = world().findFirst<GameManageUI>();
  setQualityLevel(world(), storedQuality(world()));  // the stored level, read by every play scene at start
  // This advert leaves isRewardedAdShown false, so the game-over one can still follow.
  rewardedAds->ShowAd();
}

void GameManager::update() { GameOver(); }

void GameManager::GameOver() {
  if (!isGameOver) return;
  cam->getComponent<CameraShake>()->setEnabled(true);
  // The look gain to 0 and the walk behaviour disabled, the shared way.
  freezePlayer(fPSController, playerMovementScript);
  silenceAudio();
  // Every frame one more wait starts; the advert latch keeps the advert to one.
  startSequence(WaitForGameOverUI());
}

void GameManager::silenceAudio() {
  for (auto& a : Audio) a->setActive(false);
}

Sequence GameManager::WaitForGameOverUI() {
  co_await wait(kGameOverPanelDelay);
  // The first wait to end shows the advert and sets the flag; later waits only activate the panel
  // again.
  if (!isRewardedAdShown) {
    rewardedAds->ShowAd();
    isRewardedAdShown = true;
  }
  gameManageUI->gameOverUi->setActive(true);
}

void GameManager::Restart() { world().loadScene(world().activeSceneBuildIndex()); }

void GameManager::MainMBtn() { world().loadScene(0); }

void GameManager::PauseBtn() {
  // The animator gets the new state before the field flips: from false, it is sent true and the
  // field then becomes true.
  pausemenuAnimator->setBool("IsPaused", !isPausedPressed);
  isPausedPressed = !isPausedPressed;
}

void GameManager::GameFinished() {
  // Repeated calls silence the sound again but ask for no second advert.
  if (!isGameFinished) {
    rewardedAds->ShowAd();
    isGameFinished = true;
  }
  silenceAudio();
}

}  // namespace hw
