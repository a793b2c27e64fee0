/*
 * Draws many numbers from seeded generators to check range limits and that equal seeds repeat.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"

using namespace hw;

TEST(Random, IntegerRangesExcludeTheMaximumAndFloatRangesReachBothEnds) {
  Random r(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 10000; ++i) {
    int v = r.range(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 9);
    sawMin |= v == 0;
    sawMax |= v == 8;
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 3), 5);

  bool low = false, high = false;
  // Hitting an exact end is rare for floats, so this allows up to 2^27 draws but stops once both
  // ends are seen.
  for (long i = 0; i < (1L << 27) && !(low && high); ++i) {
    float v = r.range(2.0f, 3.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 3.0f);
    low |= v == 2.0f;
    high |= v == 3.0f;
  }
  EXPECT_TRUE(low && high);
  for (int i = 0; i < 1000; ++i) EXPECT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
}

TEST(Random, OneSeedGivesOneSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.nextU32();
    EXPECT_EQ(x, b.nextU32());
    differs |= x != c.nextU32();
  }
  EXPECT_TRUE(differs);
}
