/*
 * Drives an on-screen stick with simulated fingers and keys, frame by frame, and checks the
 * direction it reports. Presses, moves and keys are queued on `input` and then run through step()
 * before the stick is read. A direction is the finger's offset from the stick's centre divided by
 * the 100 px radius, limited to full deflection.
 */
#include "tests/engine/ui/UiFixture.h"

using namespace hw;
using namespace hw::test;

namespace {
struct StickTest : UiTest {
  Joystick* stick = nullptr;
  RectPlacement* handle = nullptr;
  void SetUp() override {
    UiTest::SetUp();
    SceneObject& base = widget("Joystick", {300, 300}, {200, 200});  // radius 100 px
    stick = &base.addComponent<Joystick>();
    SceneObject& h = widget("Handle", {100, 100}, {80, 80}, &base);
    handle = &*h.getComponent<RectPlacement>();
    // widget() anchors at the parent's bottom-left; anchored at the middle instead,
    // anchoredPosition is the handle's offset from the stick's centre.
    handle->anchorMin = handle->anchorMax = {0.5f, 0.5f};
    handle->anchoredPosition = {};
    step();
  }
};
}  // namespace

TEST_F(StickTest, FollowsItsOwnFingerAndReadsZeroWhenReleased) {
  input.pressFinger(3, {1500, 500});  // a look finger on the right half does not move it
  input.pressFinger(8, {300, 300});
  step();
  EXPECT_TRUE(stick->held());
  EXPECT_EQ(stick->direction(), Vector2(0, 0));
  // (350 - 300) / 100 = 0.5 and (220 - 300) / 100 = -0.8; the length is about 0.94, so nothing is
  // clamped.
  input.moveFinger(8, {350, 220});
  input.moveFinger(3, {1600, 500});
  step();
  EXPECT_FLOAT_EQ(stick->horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(stick->vertical(), -0.8f);
  EXPECT_EQ(handle->anchoredPosition, Vector2(50, -80));
  EXPECT_EQ(input.touchCount(), 2) << "the stick's finger stays in the touch list";
  input.moveFinger(8, {700, 300});  // far outside: full deflection, no more
  step();
  EXPECT_FLOAT_EQ(stick->horizontal(), 1);
  EXPECT_FLOAT_EQ(stick->vertical(), 0);
  input.releaseFinger(8, {700, 300});
  step();
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->direction(), Vector2(0, 0));
}

TEST_F(StickTest, HidingItReleasesItUntilANewTouchLands) {
  input.pressFinger(1, {300, 300});
  step();
  input.moveFinger(1, {300, 400});
  step();
  EXPECT_FLOAT_EQ(stick->vertical(), 1);
  stick->object().setActive(false);
  // Read before any step: deactivation alone must zero the direction.
  EXPECT_EQ(stick->direction(), Vector2(0, 0));
  step();
  stick->object().setActive(true);
  input.moveFinger(1, {300, 380});  // the old finger is still down and moving
  step(2);
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->direction(), Vector2(0, 0));
  EXPECT_EQ(world.findFirst<Joystick>().get(), stick);
}

TEST_F(StickTest, KeysPushItWhileNoFingerHoldsIt) {
  input.key(KeyCode::W, true);
  step();
  EXPECT_EQ(stick->direction(), Vector2(0, 1));
  input.pressFinger(2, {400, 300});
  step();
  EXPECT_FLOAT_EQ(stick->horizontal(), 1) << "a finger overrides the keys";
  EXPECT_FLOAT_EQ(stick->vertical(), 0);
  input.releaseFinger(2, {400, 300});
  // Released in the same frame as the finger, since a held W would push the stick again.
  input.key(KeyCode::W, false);
  step();
  EXPECT_EQ(stick->direction(), Vector2(0, 0));
}

// Steered from anywhere on the left half, but not through a button lying there.
TEST_F(StickTest, LeftHalfCaptureSkipsButtons) {
  stick->captureLeftHalf = true;
  button("Inventory", {100, 1000}, {100, 100});
  // This point is on the left half too, so only the button keeps the stick from taking it.
  input.pressFinger(1, {100, 1000});
  step();
  EXPECT_FALSE(stick->held());
  input.pressFinger(2, {800, 700});
  step();
  EXPECT_TRUE(stick->held());
  input.moveFinger(2, {850, 700});  // measured from where that finger landed
  step();
  EXPECT_FLOAT_EQ(stick->horizontal(), 0.5f);
}
