/*
 * Feeds mouse, finger, key and resize events to a simulated frame and checks what the input and
 * screen queries report afterwards. Events are given between calls to step and the results are
 * read after the step that takes them in, so a press or a release shows as an edge for one step
 * and is gone at the next. The tests share no state, as each builds its own Frame.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "tests/engine/input/InputFixture.h"

using namespace hw;

namespace {
using Frame = test::InputFrame;
}  // namespace

// On a desktop the left button is one finger, and the primary pointer is held while the
// button or any touch is down.
TEST(Pointer, LeftButtonIsAFingerAndThePrimaryPointer) {
  Frame f;
  f.input.moveMouse({300, 200});
  f.input.mouseButton(0, true);
  f.step();
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.getTouch(0).fingerId, InputSystem::kMouseFinger);
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(f.input.getMouseButtonDown(0));
  EXPECT_TRUE(f.input.getMouseButton(0));

  // The movement passed in matches the change of position, 310 - 300 and 190 - 200, so the touch
  // and both axes must agree on it, sign included.
  f.input.moveMouse({310, 190}, {10, -10});
  f.step();
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(f.input.getTouch(0).deltaPosition, Vector2(10, -10));
  EXPECT_FLOAT_EQ(f.input.getAxis("Mouse X"), 10 * InputSystem::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(f.input.getAxis("Mouse Y"), -10 * InputSystem::kMouseAxisPerPixel);
  EXPECT_FALSE(f.input.getMouseButtonDown(0));

  f.input.mouseButton(0, false);
  f.step();
  EXPECT_TRUE(f.input.getMouseButtonUp(0));
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(f.input.getAxis("Mouse X"), 0);
  // An ended touch stays listed for the step that ends it; one more step drops it.
  f.step();
  EXPECT_EQ(f.input.touchCount(), 0);
  EXPECT_FALSE(f.input.getMouseButton(0));

  // A finger holds the primary pointer too, and the pointer follows it.
  f.input.pressFinger(2, {640, 360});
  f.step();
  EXPECT_TRUE(f.input.getMouseButtonDown(0));
  EXPECT_EQ(f.input.mousePosition(), Vector2(640, 360));
  f.input.releaseFinger(2, {640, 360});
  f.step();
  EXPECT_TRUE(f.input.getMouseButtonUp(0));
  EXPECT_FALSE(f.input.getMouseButton(0));
}

TEST(Keys, DownOnceHeldUntilUpAndTheKeyboardStick) {
  Frame f;
  f.input.key(KeyCode::E, true);
  f.input.key(KeyCode::W, true);
  f.input.key(KeyCode::D, true);
  f.step();
  EXPECT_TRUE(f.input.getKeyDown(KeyCode::E));
  EXPECT_TRUE(f.input.getKey(KeyCode::E));
  // W and D pull equally, so each part comes to about 0.71 and the length to 1, not 1.41.
  Vector2 stick = f.input.keyboardStick();
  EXPECT_NEAR(stick.magnitude(), 1, 1e-6);  // a diagonal is no longer than a straight push
  EXPECT_GT(stick.x, 0);
  EXPECT_GT(stick.y, 0);
  f.input.key(KeyCode::E, true);  // a key repeat is no new press
  f.step();
  EXPECT_FALSE(f.input.getKeyDown(KeyCode::E));
  EXPECT_TRUE(f.input.getKey(KeyCode::E));
  f.input.key(KeyCode::E, false);
  // W stays down, so the stick goes from the diagonal to exactly (0, 1).
  f.input.key(KeyCode::D, false);
  f.step();
  EXPECT_TRUE(f.input.getKeyUp(KeyCode::E));
  EXPECT_FALSE(f.input.getKey(KeyCode::E));
  EXPECT_EQ(f.input.keyboardStick(), Vector2(0, 1));
}

TEST(Screen, SizeFollowsResizeEvents) {
  Frame f;
  EXPECT_EQ(Screen::width(f.world), 1280);
  EXPECT_EQ(Screen::height(f.world), 720);
  f.world.system<DeviceEventQueue>().push({.kind = DeviceEventKind::Resize, .x = 2400, .y = 1080});
  f.step();
  EXPECT_EQ(Screen::width(f.world), 2400);
  EXPECT_EQ(Screen::height(f.world), 1080);
}
