/*
 * Checks vector, quaternion and matrix maths against turns, lengths and limits worked out by hand.
 * The tests share no state, angles go in as degrees, and +x is right, +y up and +z forward.
 * Rotations are compared either by turning an axis and looking where it lands, or by the dot
 * product of two unit quaternions, which is 1 when they match and -1 when one is the negated
 * other. EXPECT_EQ marks results that must land exactly; the rest allow for rounding.
 */
#include <gtest/gtest.h>

#include "core/Math.h"
#include "tests/core/Expect.h"

using namespace hw;

using hw::test::expectNear;

// The left-handed rule: about +y, +z turns toward +x; about +x, +y toward +z; about +z, +x toward +y.
TEST(Math, PositiveTurnsFollowTheLeftHandedRule) {
  struct Case {
    Vector3 axis, from, to;
  };
  for (const Case& c : {Case{Vector3::up(), Vector3::forward(), Vector3::right()},
                        Case{Vector3::right(), Vector3::up(), Vector3::forward()},
                        Case{Vector3::forward(), Vector3::right(), Vector3::up()}})
    expectNear(Quaternion::angleAxis(90, c.axis) * c.from, c.to);
}

TEST(Math, EulerAppliesZThenXThenY) {
  Quaternion q = Quaternion::euler(30, 40, 50);
  // The rightmost factor acts first: 50 about z, then 30 about x, then 40 about y.
  Quaternion manual = Quaternion::angleAxis(40, Vector3::up()) * Quaternion::angleAxis(30, Vector3::right()) *
                      Quaternion::angleAxis(50, Vector3::forward());
  // Without std::fabs the sign counts too: a negated quaternion would give -1 here and fail,
  // though it turns vectors the same way.
  EXPECT_NEAR(Quaternion::dot(q, manual), 1.0f, 1e-6f);
}

TEST(Math, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 90.5f, 0), Vector3(45, 270, 180), Vector3(0, 0, 0),
                    Vector3(89, 10, 5), Vector3(300, 200, 100)}) {
    Quaternion q = Quaternion::euler(e);
    // Many angle triples describe one rotation, so the test compares the rebuilt quaternions and
    // not the angles; std::fabs accepts either sign.
    Quaternion back = Quaternion::euler(q.eulerAngles());
    EXPECT_NEAR(std::fabs(Quaternion::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  // Gimbal lock: straight down still round-trips.
  Quaternion down = Quaternion::euler(90, 30, 0);
  // At x = 90 the y and z turns share one axis, so the angles read back may split the 30
  // differently.
  EXPECT_NEAR(std::fabs(Quaternion::dot(down, Quaternion::euler(down.eulerAngles()))), 1.0f, 1e-4f);
}

TEST(Math, RawQuaternionsAreNormalised) {
  // (-90, 0, 0, 0) is a half turn about x; all zeros become the identity.
  Quaternion half = Quaternion::normalize({-90, 0, 0, 0});
  expectNear(half * Vector3::up(), Vector3::down());
  expectNear(half * Vector3::forward(), Vector3::back());
  EXPECT_EQ(Quaternion::normalize({0, 0, 0, 0}), Quaternion::identity());
  EXPECT_EQ(Quaternion::normalize({NAN, 0, 0, 1}), Quaternion::identity());
}

TEST(Math, LookRotationIsDefinedForEveryDirection) {
  expectNear(Quaternion::lookRotation(Vector3(1, 0, 0)) * Vector3::forward(), Vector3::right());
  // Up and down are parallel to world up and the others have no usable length, so a plain cross
  // product with up would give no right axis.
  for (Vector3 d : {Vector3::up(), Vector3::down(), Vector3::zero(), Vector3(0, 1e-9f, 0)}) {
    Quaternion q = Quaternion::lookRotation(d);
    EXPECT_TRUE(q.isFinite());
    EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
  }
  expectNear(Quaternion::lookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
  // The up of a look rotation lies in the plane of forward and world up.
  Quaternion q = Quaternion::lookRotation(Vector3(1, 1, 0));
  EXPECT_NEAR(Vector3::dot(q * Vector3::up(), Vector3::forward()), 0.0f, 1e-5f);
}

TEST(Math, AngleBetweenVectorsTreatsTinyLengthsAsZero) {
  EXPECT_NEAR(Vector3::angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-3f);
  EXPECT_EQ(Vector3::angle(Vector3::zero(), Vector3::forward()), 0.0f);
  // Product of lengths 1e-16 is below 1e-15: zero, not NaN.
  EXPECT_EQ(Vector3::angle(Vector3(1e-8f, 0, 0), Vector3(0, 1e-8f, 0)), 0.0f);
  // 1e-7 * 1e-7 = 1e-14 is above the threshold: a real angle.
  EXPECT_NEAR(Vector3::angle(Vector3(1e-7f, 0, 0), Vector3(0, 1e-7f, 0)), 90.0f, 1e-2f);
}

TEST(Math, InterpolationsClampAndMoveTowardsLandsExactly) {
  // t is clamped to 0..1: 2 gives 10 rather than 20, and -1 gives 0 rather than -10.
  EXPECT_EQ(Vector3::lerp({0, 0, 0}, {10, 0, 0}, 2.0f), Vector3(10, 0, 0));
  EXPECT_EQ(Vector3::lerp({0, 0, 0}, {10, 0, 0}, -1.0f), Vector3(0, 0, 0));
  Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::dot(Quaternion::slerp(a, b, 5), b), 1.0f, 1e-6f);
  EXPECT_NEAR(Quaternion::dot(Quaternion::lerp(a, b, -5), a), 1.0f, 1e-6f);
  EXPECT_NEAR(Quaternion::angle(Quaternion::slerp(a, b, 0.5f), a), 45.0f, 1e-2f);

  Vector3 target(3, 4, 0);
  // The target is 5 away (3, 4, 5 triangle), so a step of 5 arrives and 10 must not overshoot; a
  // step of 1 covers a fifth, (0.6, 0.8, 0).
  EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, target, 5.0f), target);
  EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, target, 10.0f), target);
  expectNear(Vector3::moveTowards({0, 0, 0}, target, 1.0f), {0.6f, 0.8f, 0});
}

TEST(Math, PositionEqualityUsesTheSquaredDistanceThreshold) {
  // The squares are 8.1e-11 and 1.21e-10, so the threshold has to lie between them.
  EXPECT_TRUE(Vector3::approximatelyEqual({0, 0, 0}, {0.000009f, 0, 0}));
  EXPECT_FALSE(Vector3::approximatelyEqual({0, 0, 0}, {0.000011f, 0, 0}));
}

TEST(Math, MatrixInverseAndProjection) {
  Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(10, 20, 30), {2, 2, 2});
  Matrix4x4 id = m * m.inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
  // A point in front of a left-handed camera lands inside the clip volume.
  Vector3 ndc = Matrix4x4::perspective(60, 16.0f / 9, 0.3f, 100).multiplyPoint({0, 0, 10});
  EXPECT_NEAR(ndc.x, 0, 1e-6f);
  EXPECT_GT(ndc.z, -1);
  EXPECT_LT(ndc.z, 1);
}
