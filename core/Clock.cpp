/*
 * Produces seeded pseudo-random draws. A seed is stretched into two 64-bit state words, nextU32
 * advances them, and the range methods map its 32 bits onto an interval. The state is shared by
 * all of them, so an added or dropped draw changes the later ones.
 */
#include "core/Clock.h"

namespace hw {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
  seed_ = seed;
  // splitmix advances its argument, so the two words differ; seed_ is saved beforehand to keep the
  // original value.
  s_[0] = splitmix(seed);
  s_[1] = splitmix(seed);
}

uint32_t Random::nextU32() {
  // xoroshiro128+; the high bits are the good ones.
  uint64_t a = s_[0], b = s_[1];
  uint64_t result = a + b;
  b ^= a;
  s_[0] = rotl(a, 24) ^ b ^ (b << 16);
  s_[1] = rotl(b, 37);
  return static_cast<uint32_t>(result >> 32);
}

int Random::range(int minInclusive, int maxExclusive) {
  // An empty range takes no draw and leaves the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Scales by multiply and shift: for range(0, 10) a draw of 0x80000000 gives (2^31 * 10) >> 32 =
  // 5.
  return static_cast<int>(minInclusive + static_cast<int64_t>((uint64_t(nextU32()) * span) >> 32));
}

float Random::range(float minInclusive, float maxInclusive) {
  // 24 bits over 0..2^24-1 inclusive, so both ends can be drawn.
  float u = static_cast<float>(nextU32() >> 8) / 16777215.0f;
  return minInclusive + (maxInclusive - minInclusive) * u;
}

Vector3 Random::insideUnitSphere() {
  // Points of the cube outside the sphere are redrawn, which keeps the density even; each try
  // costs three draws, so the total varies.
  for (;;) {
    Vector3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace hw
