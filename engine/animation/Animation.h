// Plays one clip on its object: its default clip, automatically when enabled if asked to.
#pragma once

#include <memory>

#include "core/Component.h"
#include "engine/animation/AnimationClip.h"

namespace hw {

class ClipBinding;

class Animation : public Component {
 public:
  Animation();
  ~Animation() override;

  std::shared_ptr<const AnimationClip> clip;
  bool playAutomatically = true;

  // Starts the clip from its beginning (also when it plays).
  void play();
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }

  void onEnable() override;
  void onDisable() override;
  // Drops the bindings: their Refs into this object would keep it from being freed.
  void onDestroy() override;
  void evaluate(float dt);

  void Play() { play(); }

 private:
  bool playing_ = false;
  bool fresh_ = false;  // play() was called and the first frame is still to come
  bool autoPlayed_ = false;
  float time_ = 0;
  float eventTime_ = -1;
  std::unique_ptr<ClipBinding> binding_;
};

}  // namespace hw
