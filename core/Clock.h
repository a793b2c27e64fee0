// Time, the device's date and the one seeded random source.
#pragma once

#include <cstdint>

#include "core/Math.h"

namespace hw {

struct GameTime {
  float deltaTime = 0;        // this frame's duration in seconds
  double time = 0;            // game time since the application started; constant in a frame
  double sceneStartTime = 0;  // game time when the active scene loaded
  double realtime = 0;        // real time since start (scripted in headless runs)
  uint64_t frameCount = 0;    // frames completed before this one
  float timeSinceSceneLoad() const { return static_cast<float>(time - sceneStartTime); }
};

// The device's local date and time.
struct LocalDateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// One seeded source for every draw, in call order. Our own generator and range maps, so a
// seed gives the same draws on every platform.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  // The seed of the last reseed: other sources derive their own streams from it, so they
  // never take draws from this one.
  uint64_t seed() const { return seed_; }
  uint32_t nextU32();
  // min <= n < max; returns min when max <= min.
  int range(int minInclusive, int maxExclusive);
  // Both ends included.
  float range(float minInclusive, float maxInclusive);
  float value() { return range(0.0f, 1.0f); }
  Vector3 insideUnitSphere();

 private:
  uint64_t s_[2]{};
  uint64_t seed_ = 1;
};

}  // namespace hw
