// Comparisons shared by the core tests.
#pragma once

#include <gtest/gtest.h>

#include "core/Math.h"

namespace hw::test {

inline void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace hw::test
