// Plays a timeline: clips on objects, objects shown and hidden, sounds at given times.
#pragma once

#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/EventList.h"
#include "engine/animation/Timeline.h"

namespace hw {

class ClipBinding;

class CutScenePlayer : public Component {
 public:
  CutScenePlayer();
  ~CutScenePlayer() override;

  std::shared_ptr<const Timeline> timeline;
  bool playOnAwake = false;
  // Invoked when the timeline reaches its end (not when stopped early).
  EventList stopped;

  // Starts from the beginning, also when already playing.
  void play();
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }

  void onEnable() override;
  void onDisable() override;
  // Drops the bindings: their Refs into this object would keep it from being freed.
  void onDestroy() override;
  void evaluate(float dt);

  void Play() { play(); }
  void Stop() { stop(); }

 private:
  struct Bound {
    Ref<SceneObject> object;
    std::unique_ptr<ClipBinding> clip;
    bool resolved = false;
  };
  SceneObject* trackObject(const Timeline::Track& t) const;

  bool playing_ = false;
  bool fresh_ = false;
  float time_ = 0, previous_ = -1;
  std::vector<Bound> bound_;
  const Timeline* boundFor_ = nullptr;
};

}  // namespace hw
