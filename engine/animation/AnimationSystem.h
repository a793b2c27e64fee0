// Runs the world's animators, animation components and cut-scene players in the animation
// step, after the behaviours and sequences of the frame, in that order.
#pragma once

#include <vector>

#include "core/World.h"

namespace hw {

class Animator;
class Animation;
class CutScenePlayer;

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world) : WorldSystem(world) {}
  void stage(FrameStage s) override;

  void add(Animator& a) { addOnce(animators_, &a); }
  void remove(Animator& a) { std::erase(animators_, &a); }
  void add(Animation& a) { addOnce(animations_, &a); }
  void remove(Animation& a) { std::erase(animations_, &a); }
  void add(CutScenePlayer& p) { addOnce(players_, &p); }
  void remove(CutScenePlayer& p) { std::erase(players_, &p); }

 private:
  template <class T>
  static void addOnce(std::vector<T*>& v, T* p) {
    for (T* q : v)
      if (q == p) return;
    v.push_back(p);
  }
  template <class T>
  void run(const std::vector<T*>& live, std::vector<T*>& scratch, float dt);

  std::vector<Animator*> animators_, animatorsNow_;
  std::vector<Animation*> animations_, animationsNow_;
  std::vector<CutScenePlayer*> players_, playersNow_;
};

}  // namespace hw
