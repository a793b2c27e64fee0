#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CutScenePlayer.h"

namespace hw {

// Events may enable, disable or destroy components: each pass walks a copy taken before it
// and skips what stopped running meanwhile. Creation order keeps runs identical.
template <class T>
void AnimationSystem::run(const std::vector<T*>& live, std::vector<T*>& scratch, float dt) {
  scratch.assign(live.begin(), live.end());
  std::sort(scratch.begin(), scratch.end(), [](T* a, T* b) { return a->serial() < b->serial(); });
  for (T* c : scratch) {
    if (std::find(live.begin(), live.end(), c) == live.end() || !c->isActiveAndEnabled()) continue;
    world().guard(*c, Moment::Animation, [&] { c->evaluate(dt); });
  }
}

void AnimationSystem::stage(FrameStage s) {
  if (s != FrameStage::Animation) return;
  float dt = world().time().deltaTime;
  run(animators_, animatorsNow_, dt);
  run(animations_, animationsNow_, dt);
  run(players_, playersNow_, dt);
}

}  // namespace hw
