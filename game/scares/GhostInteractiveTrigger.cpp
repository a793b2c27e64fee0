/*
 * Fires a timed ghost scare: entry raises a flag, the next update starts the walk and scream, and
 * a sequence removes the ghost after five seconds. Adverts are held from the scream until the
 * ghost is gone.
 */
#include "game/scares/GhostInteractiveTrigger.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"

namespace hw {

HW_REGISTER(GhostInteractiveTrigger) {
  HW_FIELD(ghostAnim);
  HW_FIELD(ghost);
  HW_FIELD(jumpscareAudio);
  HW_FIELD(jumpscareClip);
}

namespace {
constexpr float kGhostTime = 5;
}  // namespace

void GhostInteractiveTrigger::onTriggerEnter(Collider&) { isEnter = true; }

void GhostInteractiveTrigger::update() {
  if (!isEnter) return;
  isEnter = false;
  // The animator is optional; without one the scream and the removal still happen.
  if (ghostAnim) ghostAnim->setBool("isWalking", true);
  object().getComponent<BoxCollider>()->setEnabled(false);
  Ads::holdAdverts(world(), *this, true);
  jumpscareAudio->playOneShot(jumpscareClip);
  startSequence(wait());
}

Sequence GhostInteractiveTrigger::wait() {
  // Qualified because the member wait() hides the timing function of the same name.
  co_await hw::wait(kGhostTime);
  ghost->setActive(false);
  Ads::holdAdverts(world(), *this, false);
}

}  // namespace hw
