// A float that is always within 0..1: every write is clamped (NaN reads as 0).
#pragma once

#include <cmath>

#include "core/Math.h"

namespace hw {

class UnitInterval {
 public:
  UnitInterval(float v = 0) : v_(clampValue(v)) {}
  UnitInterval& operator=(float v) {
    v_ = clampValue(v);
    return *this;
  }
  UnitInterval& operator+=(float d) { return *this = v_ + d; }
  UnitInterval& operator-=(float d) { return *this = v_ - d; }
  operator float() const { return v_; }
  float get() const { return v_; }

 private:
  static float clampValue(float v) { return std::isnan(v) ? 0.0f : mathf::clamp01(v); }
  float v_;
};

}  // namespace hw
