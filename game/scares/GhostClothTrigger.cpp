/*
 * Runs the closing scene in two stages, both driven from update. The player's entry only raises
 * isTrigger; the next update brings the figure out, stops the walk and starts the sound bed. Once
 * the shared ObjectTrigger points at the figure, two timed sequences start side by side and end
 * the game. The figure keeps turning towards the player from its appearance on.
 */
#include "game/scares/GhostClothTrigger.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/flow/GameManager.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

HW_REGISTER(GhostClothTrigger) {
  HW_FIELD(ghostAnim);
  HW_FIELD(animParam);
  HW_FIELD(Ghost);
  HW_FIELD(candle);
  HW_FIELD(playerTrans);
  HW_FIELD(ThankYouForPlaying);
  HW_FIELD(witchTransf);
  HW_FIELD(bgCreepyAudioSource);
  HW_FIELD(ghostAudioSource);
  HW_FIELD(clip);
}

namespace {
constexpr float kBlowDelay = 0.2f;
constexpr float kThankYouDelay = 0.4f;
}  // namespace

void GhostClothTrigger::start() {
  objTrigger = world().findFirst<ObjectTrigger>();
  playerMovementScript = world().findFirst<PlayerMovementScript>();
  gameManager = world().findFirst<GameManager>();
}

void GhostClothTrigger::onTriggerEnter(Collider& other) {
  if (other.object().compareTag("Player")) isTrigger = true;
}

void GhostClothTrigger::update() {
  if (isTrigger) {
    // Cleared first: the figure comes out once even if a step below fails.
    isTrigger = false;
    // From here to the closing screen nothing breaks in; GameFinished's own advert is let
    // through just before it is asked for.
    Ads::holdAdverts(world(), *this, true);
    ghostAnim->setBool(animParam, true);
    Ghost->setActive(true);
    isGhostEnabled = true;
    // Nothing in this class enables the walk again.
    playerMovementScript->setEnabled(false);
    bgCreepyAudioSource->getComponent<AudioSource>()->setEnabled(true);
  }
  // isblown limits this to one run, since the probe can stay on the figure for many frames and
  // each would start both sequences again.
  if (objTrigger->triggerObject == Ghost && !isblown) {
    isblown = true;
    bgCreepyAudioSource->getComponent<AudioSource>()->setEnabled(false);
    startSequence(WaitForBlow());
    // Both waits count from this frame, not one after the other: the candle goes out at 0.2 s and
    // the closing screen follows at 0.4 s.
    startSequence(ThankYou());
  }
  if (isGhostEnabled) {
    Placement& ghost = Ghost->placement();
    Vector3 player = playerTrans->position();
    // The target takes the figure's own height, so she turns without tilting: at height 1 with the
    // player at 2.6, she looks at a point at height 1.
    ghost.lookAt({player.x, ghost.position().y, player.z});
    // The move to the spot happens once and keeps her height; only the turning repeats.
    if (!isGhostBehind) {
      Vector3 spot = witchTransf->position();
      ghost.setPosition({spot.x, ghost.position().y, spot.z});
      isGhostBehind = true;
    }
  }
}

Sequence GhostClothTrigger::WaitForBlow() {
  co_await wait(kBlowDelay);
  ghostAudioSource->setVolume(1);
  ghostAudioSource->playOneShot(clip);
  candle->setActive(false);
}

Sequence GhostClothTrigger::ThankYou() {
  co_await wait(kThankYouDelay);
  Ads::holdAdverts(world(), *this, false);
  gameManager->GameFinished();
  ThankYouForPlaying->setActive(true);
}

}  // namespace hw
