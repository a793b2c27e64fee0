/*
 * Runs a timeline against the objects of a scene. play() only resets the clock; evaluate() does
 * the work each time it is called: it advances the time, drives the tracks in order and ends the
 * playback. bound_ runs parallel to the timeline's tracks and caches each track's object and clip
 * binding, filled in when first needed. The component is listed with the AnimationSystem between
 * onEnable() and onDisable().
 */
#include "engine/animation/CutScenePlayer.h"

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipPlayback.h"

namespace hw {

// Defined here because the header only forward-declares ClipBinding, and destroying a unique_ptr
// to it needs the full type.
CutScenePlayer::CutScenePlayer() = default;
CutScenePlayer::~CutScenePlayer() = default;

void CutScenePlayer::play() {
  if (!timeline) return;
  playing_ = true;
  // Makes the first evaluate() show time 0 without adding its dt. The previous time of -1 lies
  // before any valid track start, so sounds and events at 0 count as newly reached.
  fresh_ = true;
  time_ = 0;
  previous_ = -1;
}

void CutScenePlayer::onEnable() {
  world().system<AnimationSystem>().add(*this);
  if (playOnAwake) play();
}

void CutScenePlayer::onDisable() {
  if (auto* s = world().findSystem<AnimationSystem>()) s->remove(*this);
}

void CutScenePlayer::onDestroy() {
  bound_.clear();
  boundFor_ = nullptr;
}

SceneObject* CutScenePlayer::trackObject(const Timeline::Track& t) const {
  if (!t.path.empty() && t.path[0] == '/') return world().findPath(t.path.substr(1)).get();
  if (t.path.empty() || t.path == ".") return &object();
  Placement* p = placement().find(t.path);
  return p ? &p->object() : nullptr;
}

void CutScenePlayer::evaluate(float dt) {
  if (!playing_ || !timeline) return;
  const Timeline& tl = *timeline;
  // Bindings are kept across replays of the same timeline and thrown away when another one is
  // assigned.
  if (boundFor_ != &tl) {
    boundFor_ = &tl;
    bound_.clear();
    bound_.resize(tl.tracks.size());
  }
  if (!fresh_) {
    previous_ = time_;
    time_ += dt;
  }
  fresh_ = false;
  // The last step may overshoot: at 6.02 of a 6 second timeline the tracks are evaluated at
  // exactly 6.
  float t = std::min(time_, tl.duration);

  for (size_t i = 0; i < tl.tracks.size(); ++i) {
    const Timeline::Track& track = tl.tracks[i];
    Bound& b = bound_[i];
    if (!b.resolved) {
      // Set before the lookup, so a missing object is reported once and not at every step.
      b.resolved = true;
      if (SceneObject* o = trackObject(track))
        b.object = Ref<SceneObject>(o);
      else
        diagnostic("[" + object().path() + "] cut-scene \"" + tl.path + "\": no object \"" + track.path +
                   "\"; track skipped");
    }
    if (!b.object) continue;
    switch (track.kind) {
      case Timeline::Track::Kind::Activation:
        // The end is exclusive: with start 0 and end 5 the object is active at 4.99 and inactive
        // at 5.
        b.object->setActive(t >= track.start && t < track.end);
        break;
      case Timeline::Track::Kind::Animation: {
        if (t < track.start) break;
        if (!b.clip) b.clip = std::make_unique<ClipBinding>(track.clip, *b.object, *this);
        // Converts the previous time to clip time: with start 2 and speed 2, a step from 2.5 to 3
        // covers clip times 1 to 2. If the track had not begun yet, -1 lets events at clip time 0
        // fire.
        float from = previous_ < track.start ? -1 : (previous_ - track.start) * track.speed;
        float local = clipTime(*track.clip, (t - track.start) * track.speed, track.clip->loop);
        b.clip->apply(local);
        if (!track.clip->loop) b.clip->fireEvents(from, local);
        break;
      }
      case Timeline::Track::Kind::Audio: {
        // True in just the one step that passes the start, so the sound is triggered once per
        // playback.
        bool due = track.start > previous_ && track.start <= t;
        if (!due && !(previous_ < 0 && track.start == 0)) break;
        // The audio facility is reached through its registered operation, not its header.
        for (auto& c : b.object->components()) {
          const TypeInfo* ti = c->typeInfo();
          const OperationInfo* op = ti && ti->name == "AudioSource" ? ti->op("PlayOneShot") : nullptr;
          if (!op) continue;
          Argument a;
          a.kind = Argument::Kind::String;
          a.s = track.soundPath;
          world().guard(*this, Moment::Animation, [&] { op->call(*c, a); });
          break;
        }
        break;
      }
    }
  }
  if (time_ >= tl.duration) {
    // Cleared before the listeners run, so one that calls play() starts the timeline again and is
    // not overruled.
    playing_ = false;
    world().guard(*this, Moment::Animation, [&] { stopped.invoke(); });
  }
}

HW_REGISTER(CutScenePlayer) {
  HW_FIELD(timeline);
  HW_FIELD(playOnAwake);
  HW_FIELD(stopped);
  HW_OP(Play);
  HW_OP(Stop);
}

}  // namespace hw
