#include "game/scares/TubelightJumpscare.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "game/puzzles/InspectItems.h"

namespace hw {

HW_REGISTER(TubelightJumpscare) {
  HW_FIELD(lights);
  HW_FIELD(Timer);
  HW_FIELD(transPoints);
  HW_FIELD(witchObj);
  HW_FIELD(Bgsource);
  HW_FIELD(bgClip);
  HW_FIELD(singleSource);
  HW_FIELD(jumpscare);
  HW_FIELD(showObj);
  HW_FIELD(focalCam);
  HW_FIELD(door);
  HW_OP(PlayBGScary);
}

namespace {
constexpr float kFarClip = 45;
constexpr float kStepInterval = 3;
constexpr float kScreamVolume = 0.8f;
constexpr int kWitchSteps = 2;  // the witch stands under the first two lights
}  // namespace

void TubelightJumpscare::onTriggerEnter(Collider&) {
  // The volume goes first: should the door be missing, the scare still runs only once.
  Ref<BoxCollider> own = object().getComponent<BoxCollider>();
  if (own) world().destroy(*own);
  isTrigger = true;
  isPlayBgScary = true;
  Ads::holdAdverts(world(), *this, true);
  door->getComponent<Animator>()->setBool("isDoorOpen", false);
  Ref<InspectItems> lock = door->getComponent<InspectItems>();
  lock->isLocked = true;
  // The door's own box collider, the one it makes passable when it opens, turns solid.
  lock->TriggerOff();
}

void TubelightJumpscare::PlayBGScary() {
  if (!isPlayBgScary) return;
  Bgsource->clip = bgClip;
  Bgsource->playOneShot(bgClip);
  isPlayBgScary = false;
}

void TubelightJumpscare::update() {
  if (!isTrigger) return;
  PlayBGScary();
  focalCam->farClipPlane = kFarClip;
  for (auto& o : showObj) o->setActive(true);
  renderSettings(world()).fog = false;
  if (i >= static_cast<int>(lights.size())) return;
  Timer -= world().time().deltaTime;
  if (Timer > 0) return;
  lightStep();
  Timer = kStepInterval;
  ++i;
}

void TubelightJumpscare::lightStep() {
  for (auto& l : lights) l->setActive(false);
  singleSource->clip = jumpscare;
  singleSource->setVolume(kScreamVolume);
  // The scream comes from where the witch stood before this step.
  singleSource->placement().setPosition(witchObj->placement().position());
  singleSource->playOneShot(jumpscare);
  at(lights, i)->setActive(true);
  if (i < kWitchSteps) {
    witchObj->setActive(true);
    witchObj->placement().setPosition(at(transPoints, i)->position());
  } else {
    witchObj->setActive(false);
    isTrigger = false;
    at(lights, i)->setActive(false);
    Ads::holdAdverts(world(), *this, false);
  }
}

}  // namespace hw
