#include "game/scares/JumpscareTrigger.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/flow/GameManager.h"

namespace hw {

HW_REGISTER(JumpscareTrigger) {
  HW_FIELD(isItemDestroy);
  HW_FIELD(objAnim);
  HW_FIELD(audioSource);
  HW_FIELD(audioClip);
  HW_FIELD(target);
  HW_FIELD(pitch);
  HW_FIELD(volume);
  HW_FIELD(showGameObj);
  HW_FIELD(HideGameObj);
  HW_FIELD(animParameter);
  HW_FIELD(paramBool);
  HW_FIELD(aiAnkletGbj);
  HW_FIELD(isGameOverT);
}

namespace {
constexpr float kHideDelay = 5;
constexpr float kDestroyDelay = 1;
}  // namespace

void JumpscareTrigger::start() { gameManager = world().findFirst<GameManager>(); }

void JumpscareTrigger::onTriggerEnter(Collider&) {
  if (isTriggered) return;
  // Latched first: a missing reference below ends this call, and a scare that half fired
  // must not fire again on the next contact.
  isTriggered = true;
  // No advert breaks into a scare; a game-ending one leaves them to the game-over advert.
  if (!isGameOverT) Ads::holdAdverts(world(), *this, true);
  audioSource->pitch = pitch;
  audioSource->setVolume(volume);
  audioSource->placement().setPosition(target->position());
  audioSource->playOneShot(audioClip);
  if (objAnim) objAnim->setBool(animParameter, paramBool);
  for (auto& o : showGameObj) o->setActive(true);
  startSequence(WaitAndHide());
  if (aiAnkletGbj) aiAnkletGbj->setActive(false);
  if (isGameOverT) gameManager->isGameOver = true;
}

Sequence JumpscareTrigger::WaitAndHide() {
  co_await wait(kHideDelay);
  for (auto& o : HideGameObj) o->setActive(false);
  Ads::holdAdverts(world(), *this, false);
  co_await wait(kDestroyDelay);
  if (isItemDestroy) world().destroy(object());
}

}  // namespace hw
