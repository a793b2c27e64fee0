#include "game/scares/GhostJumpscare.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "engine/animation/CutScenePlayer.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerMovementScript.h"
#include "game/puzzles/InspectItems.h"

namespace hw {

HW_REGISTER(GhostJumpscare) {
  HW_FIELD(player);
  HW_FIELD(ghostGirl);
  HW_FIELD(doors);
}

namespace {
constexpr float kRushDelay = 5;
constexpr float kRushTime = 1;
constexpr float kRushFraction = 0.3f;  // of the remaining distance per frame
}  // namespace

void GhostJumpscare::start() {
  Ref<PlayerMovementScript> walk = world().findFirst<PlayerMovementScript>();
  player = walk ? Ref<SceneObject>(walk->object()) : Ref<SceneObject>();
  ghostDirector = ghostGirl->getComponent<CutScenePlayer>();
}

void GhostJumpscare::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  // One rush per scene: a second entry while she sings would start a second sequence whose
  // end finds her already destroyed, and one after she is gone would play an empty cut-scene.
  if (isRunning) return;
  isRunning = true;
  Ads::holdAdverts(world(), *this, true);
  ghostDirector->play();
  startSequence(GhostJScare());
}

void GhostJumpscare::update() {
  if (!isJumpScare) return;
  Placement& ghost = ghostGirl->placement();
  Vector3 from = ghost.position();
  ghost.setPosition(from + (player->placement().position() - from) * kRushFraction);
  doors->getComponent<InspectItems>()->isLocked = false;
}

Sequence GhostJumpscare::GhostJScare() {
  co_await wait(kRushDelay);
  // She sang facing away: she turns on the player (about the vertical only) as she comes.
  Placement& ghost = ghostGirl->placement();
  Vector3 toPlayer = player->placement().position() - ghost.position();
  toPlayer.y = 0;
  if (toPlayer.sqrMagnitude() > 1e-6f) ghost.setRotation(Quaternion::lookRotation(toPlayer, Vector3::up()));
  isJumpScare = true;
  co_await wait(kRushTime);
  world().destroy(*ghostGirl);
  isJumpScare = false;
  Ads::holdAdverts(world(), *this, false);
}

}  // namespace hw
