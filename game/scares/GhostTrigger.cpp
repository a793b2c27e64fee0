#include "game/scares/GhostTrigger.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/PlayerMovementScript.h"

namespace hw {

HW_REGISTER(GhostTrigger) {
  HW_FIELD(ghostAnim);
  HW_FIELD(girl);
  HW_FIELD(cam);
  HW_FIELD(player);
  HW_FIELD(Camera);
}

namespace {
constexpr float kActDelay = 5;
constexpr float kActTime = 8;
constexpr float kZoom = 50;            // degrees of field of view
constexpr float kZoomEase = 0.01f;     // of the remaining gap per frame
constexpr float kTurnGrowth = 0.001f;  // turn factor per second the game has run
}  // namespace

void GhostTrigger::start() {
  playerController = world().findFirst<PlayerMovementScript>();
  fPSController = world().findFirst<FPSController>();
  changedFieldOfView = cam->fieldOfView();
  PlayerPace pace = playerPace(fPSController, playerController);
  P_speed = pace.speed;
  C_sensitivity = pace.cameraSensitivity;
}

void GhostTrigger::update() {
  float fov = cam->fieldOfView();
  if (fov != changedFieldOfView) cam->setFieldOfView(fov + (changedFieldOfView - fov) * kZoomEase);
  if (!isRotation) return;
  // The factor grows with the time since the application started, not since the scene.
  float t = static_cast<float>(world().time().time) * kTurnGrowth;
  Placement& body = player->placement();
  body.setRotation(Quaternion::lerp(body.rotation(), playerDefPos, t));
  Placement& view = Camera->placement();
  view.setRotation(Quaternion::lerp(view.rotation(), playerDefPos, t));
}

void GhostTrigger::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  isGhostTrigger = true;
  // A second entry in the first 5 s would start a second wait and zoom in twice as far.
  if (isWaiting) return;
  isWaiting = true;
  startSequence(Wait());
}

Sequence GhostTrigger::Wait() {
  co_await wait(kActDelay);
  object().getComponent<BoxCollider>()->setEnabled(false);
  Ads::holdAdverts(world(), *this, true);
  ghostAnim->play();
  isRotation = true;
  setPlayerPace(fPSController, playerController, {});
  changedFieldOfView = cam->fieldOfView() - kZoom;
  co_await wait(kActTime);
  girl->setActive(false);
  isRotation = false;
  setPlayerPace(fPSController, playerController, {.speed = P_speed, .cameraSensitivity = C_sensitivity});
  changedFieldOfView = cam->fieldOfView() + kZoom;
  Ads::holdAdverts(world(), *this, false);
}

}  // namespace hw
