/*
 * Plays a single clip on its own clock. While enabled it is registered with the AnimationSystem,
 * which calls evaluate(); that binds the clip if needed, applies the curves and then fires the
 * events passed since the last call.
 */
#include "engine/animation/Animation.h"

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipPlayback.h"

namespace hw {

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::play() {
  if (!clip) return;
  playing_ = true;
  fresh_ = true;
  time_ = 0;
  eventTime_ = -1;
}

void Animation::onEnable() {
  world().system<AnimationSystem>().add(*this);
  if (playAutomatically && !autoPlayed_) {
    autoPlayed_ = true;
    play();
  }
}

void Animation::onDisable() {
  if (auto* s = world().findSystem<AnimationSystem>()) s->remove(*this);
}

void Animation::onDestroy() { binding_.reset(); }

void Animation::evaluate(float dt) {
  if (!playing_ || !clip) return;
  if (!binding_ || &binding_->clip() != clip.get()) binding_ = std::make_unique<ClipBinding>(clip, object(), *this);
  // The first evaluation after play() skips dt, so the clip is shown at time 0.
  if (!fresh_) time_ += dt;
  fresh_ = false;
  float local = clipTime(*clip, time_, clip->loop);
  binding_->apply(local);
  // Local time running backwards means a wrap. Going from 0.9 to 0.1 in a one-second clip first
  // fires the events up to 1, then those of the new pass.
  if (clip->loop && local < eventTime_) {
    binding_->fireEvents(eventTime_, clip->length);
    eventTime_ = -1;
  }
  binding_->fireEvents(eventTime_, local);
  eventTime_ = local;
  if (!clip->loop && time_ >= clip->length) playing_ = false;
}

HW_REGISTER(Animation) {
  HW_FIELD(clip);
  HW_FIELD(playAutomatically);
  HW_OP(Play);
}

}  // namespace hw
