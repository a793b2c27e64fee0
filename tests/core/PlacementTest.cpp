/*
 * Exercises an object's placement through a World: directions, turns, parenting, refused writes
 * and lookAt. Each test builds its own world, so placements do not carry over, but the diagnostics
 * are reached through a global function; tests that capture them switch capture off and clear the
 * lines before they finish. World values are set or read on one placement and checked after a
 * change to it or its parent, which shows that local and world values stay in step without a frame
 * being run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/World.h"
#include "tests/core/Expect.h"

using namespace hw;

using hw::test::expectNear;

TEST(Placement, DirectionsAreTheWorldRotationAppliedToTheAxes) {
  World w;
  Placement& p = w.createObject("A").placement();
  // A quarter turn about +y takes +z to +x and +x to -z, and leaves +y alone.
  p.setRotation(Quaternion::euler(0, 90, 0));
  expectNear(p.forward(), Vector3::right());
  expectNear(p.right(), Vector3::back());
  expectNear(p.up(), Vector3::up());
}

TEST(Placement, SelfAndWorldTurnsDifferOnATiltedObject) {
  World w;
  Placement& self = w.createObject("Self").placement();
  Placement& world = w.createObject("World").placement();
  // Both objects begin with the same tilt, so the different results below come from the space
  // argument alone. The tilt leaves forward at +z.
  for (Placement* p : {&self, &world}) p->setRotation(Quaternion::euler(0, 0, 90));
  self.rotate(Vector3::up(), 90, Space::Self);
  world.rotate(Vector3::up(), 90, Space::World);
  // Self turns about the object's own up (world -x after the tilt); world turns about +y.
  expectNear(self.forward(), Vector3::up());
  expectNear(world.forward(), Vector3::right());
}

TEST(Placement, ChildrenFollowTheirParentAndReparentingKeepsTheWorldPlacement) {
  World w;
  Placement& parent = w.createObject("Parent").placement();
  Placement& child = w.createObject("Child").placement();
  child.setPosition({1, 0, 0});
  parent.setPosition({0, 0, 5});
  parent.setLocalScale({2, 2, 2});
  parent.setRotation(Quaternion::euler(0, 90, 0));

  // The local position has to change for the world one to stay: (1, 0, 0) is (1, 0, -5) from the
  // parent, (5, 0, 1) once its turn is undone, and (2.5, 0, 0.5) after dividing by its scale of 2.
  child.setParent(&parent);
  expectNear(child.position(), {1, 0, 0});
  EXPECT_EQ(parent.childCount(), 1);
  EXPECT_EQ(&parent.child(0), &child);
  EXPECT_THROW(parent.child(1), std::out_of_range);

  parent.setPosition({0, 0, 6});
  expectNear(child.position(), {1, 0, 1});  // same frame, at once

  Vector3 before = child.localPosition();
  // The exact comparison below rules out even the rounding drift that converting to world space
  // and back could bring.
  child.setParent(&parent);  // to the current parent: nothing changes
  EXPECT_EQ(child.localPosition(), before);

  child.setParent(nullptr);
  expectNear(child.position(), {1, 0, 1});
  // The parent's scale of 2 must not leak into the child when it is detached; its world size stays
  // one.
  expectNear(child.lossyScale(), {1, 1, 1});
  EXPECT_EQ(parent.childCount(), 0);
}

TEST(Placement, RefusesNonFiniteWritesAndAllowsZeroScale) {
  World w;
  diagnostics().capture(true);
  Placement& p = w.createObject("A").placement();
  p.setPosition({1, 2, 3});
  p.setPosition({NAN, 0, 0});
  EXPECT_EQ(p.position(), Vector3(1, 2, 3));
  p.setLocalScale({1, 1, 0});
  EXPECT_EQ(p.localScale().z, 0.0f);
  // Four zeros are finite, so this is not refused: it becomes the identity and writes no line. The
  // zero scale is silent as well, which leaves the NaN position as the one line counted below.
  p.setRotation({0, 0, 0, 0});
  EXPECT_EQ(p.rotation(), Quaternion::identity());
  EXPECT_EQ(diagnostics().lines().size(), 1u);
  diagnostics().capture(false);
  diagnostics().clear();
}

TEST(Placement, RefusesNonFiniteRotationsAndKeepsTheOldOne) {
  // One way of writing a rotation, with a non-finite number somewhere in its input; `what` names
  // it in a failure.
  struct Case {
    const char* what;
    std::function<void(Placement&)> write;
  };
  const float inf = INFINITY;
  const Case cases[] = {
      {"setRotation",
       [](Placement& p) {
         p.setRotation({NAN, 0, 0, 1});
       }},
      {"setLocalRotation",
       [&](Placement& p) {
         p.setLocalRotation({0, 0, inf, 1});
       }},
      {"setEulerAngles",
       [](Placement& p) {
         p.setEulerAngles({0, NAN, 0});
       }},
      {"setLocalEulerAngles",
       [&](Placement& p) {
         p.setLocalEulerAngles({inf, 0, 0});
       }},
      {"rotate in self space",
       [](Placement& p) {
         p.rotate({NAN, 0, 0});
       }},
      {"rotate about an axis in world space", [](Placement& p) { p.rotate(Vector3::up(), NAN, Space::World); }},
      {"setPositionAndRotation",
       [](Placement& p) {
         p.setPositionAndRotation({1, 2, 3}, {0, NAN, 0, 1});
       }},
      {"lookAt a non-finite point",
       [](Placement& p) {
         p.lookAt({NAN, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    diagnostics().clear();
    diagnostics().capture(true);
    Placement& parent = w.createObject("Parent").placement();
    Placement& p = w.createObject("Lid").placement();
    p.setParent(&parent);
    // A turned parent makes world and local rotation differ, so the world-space setters have to
    // convert. The lid gets a rotation of its own, because a refused write that fell back to the
    // identity would otherwise go unnoticed.
    parent.setRotation(Quaternion::euler(0, 30, 0));
    p.setLocalRotation(Quaternion::euler(10, 20, 30));
    const Quaternion before = p.localRotation();
    c.write(p);
    EXPECT_EQ(p.localRotation(), before);
    EXPECT_TRUE(p.rotation().isFinite());
    // Stops here when the count is wrong, since the checks below index the first line. One refused
    // write gives one line, even where a call sets both position and rotation.
    ASSERT_EQ(diagnostics().lines().size(), 1u);
    EXPECT_NE(diagnostics().lines()[0].find("refused a non-finite"), std::string::npos);
    EXPECT_NE(diagnostics().lines()[0].find("\"Parent/Lid\""), std::string::npos) << diagnostics().lines()[0];
    diagnostics().capture(false);
    diagnostics().clear();
  }
}

TEST(Placement, LookAtItsOwnPositionOrStraightUpStaysValid) {
  World w;
  Placement& p = w.createObject("A").placement();
  p.setRotation(Quaternion::euler(0, 45, 0));
  // The direction to its own position has no length, so the rotation stays as it was.
  p.lookAt(p.position());
  EXPECT_NEAR(Quaternion::angle(p.rotation(), Quaternion::euler(0, 45, 0)), 0, 1e-3f);
  p.lookAt(Vector3(0, 10, 0));
  EXPECT_TRUE(p.rotation().isFinite());
  expectNear(p.forward(), Vector3::up());
  // With no space given, translate works in the object's own axes: (0, 0, 1) becomes (0, 1, 0) in
  // the world.
  p.translate({0, 0, 1});  // along its own forward, which is up
  expectNear(p.position(), {0, 1, 0});
}

// A lever that writes its own quaternion components back as Euler angles every frame settles
// at one rotation per state. It only does so if Euler angles turn z, then x, then y, and if
// reading a rotation returns its components unchanged (no flip to a canonical sign).
TEST(Placement, ALeverWritingItsQuaternionBackAsEulerAnglesSettles) {
  struct Case {
    float yTurn;
    Quaternion settled;
  };
  // With yTurn 0 the state reproduces itself: z = -0.712 gives a turn of -90.712 degrees, whose
  // half angle has sine -0.711 and cosine 0.703, within the tolerance of the expected z and w.
  for (const Case& c : {Case{20, {-0.125f, 0.122f, -0.700f, 0.692f}}, Case{0, {0, 0, -0.712f, 0.703f}}}) {
    World w;
    Placement& lever = w.createObject("Lever").placement();
    for (int frame = 0; frame < 60; ++frame) {
      // The sign matters here: reading back +0.712 in place of -0.712 would turn z by -89.288 and
      // not -90.712.
      Quaternion q = lever.localRotation();
      lever.setLocalEulerAngles({q.x, q.y + c.yTurn, q.z - 90});
    }
    Quaternion q = lever.localRotation();
    EXPECT_NEAR(q.x, c.settled.x, 2e-3f) << c.yTurn;
    EXPECT_NEAR(q.y, c.settled.y, 2e-3f) << c.yTurn;
    EXPECT_NEAR(q.z, c.settled.z, 2e-3f) << c.yTurn;
    EXPECT_NEAR(q.w, c.settled.w, 2e-3f) << c.yTurn;
  }
}
