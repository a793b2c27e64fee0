// Touch look: which finger steers, where the dividing line lies, the tilt limits, the mouse
// finger and crouching.
#include <cmath>

#include "engine/physics/CharacterCapsule.h"
#include "game/player/FPSController.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// The player on a floor, with the joystick its walk reads, started.
class Look : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene.floor();
    scene.player();
    scene.joystick();
    start();
  }
  // The body's heading in degrees, positive to the right of +z.
  float yaw() {
    Vector3 f = body().forward();
    return std::atan2(f.x, f.z) * mathf::Rad2Deg;
  }
  // 60 pixels at gain 10 and 1/60 s frames turn 10 degrees.
  static constexpr float kStepPixels = 60;
  static constexpr float kStepDegrees = 10;
};

TEST_F(Look, OnlyTheFirstRightHalfFingerSteers) {
  enum Action { Press, Move, Release };
  struct Step {
    const char* what;
    Action action;
    int64_t finger;
    float expectedTurn;
  };
  const Vector2 start[] = {{1200, 500}, {1300, 600}, {1400, 700}};
  Vector2 at[3] = {start[0], start[1], start[2]};
  const Step steps[] = {
      {"first finger lands", Press, 0, 0},
      {"second finger lands", Press, 1, 0},
      {"second finger drags", Move, 1, 0},
      {"first finger drags", Move, 0, kStepDegrees},
      {"second finger lifts while the first rests", Release, 1, 0},
      {"first finger still steers", Move, 0, kStepDegrees},
      {"third finger lands", Press, 2, 0},
      {"first finger lifts", Release, 0, 0},
      {"third finger drags: no takeover", Move, 2, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Vector2& p = at[s.finger];
    if (s.action == Press) input().pressFinger(s.finger, p);
    if (s.action == Move) input().moveFinger(s.finger, p += Vector2(kStepPixels, 0));
    if (s.action == Release) input().releaseFinger(s.finger, p);
    float before = yaw();
    driver.frames(1);
    EXPECT_NEAR(yaw() - before, s.expectedTurn, 1e-3f);
  }
}

TEST_F(Look, OnlyTouchesBeginningRightOfTheMiddleColumnSteer) {
  const float middle = world.screen().width / 2.0f;
  struct Case {
    float x;
    float expectedTurn;
  };
  const Case cases[] = {{middle - 1, 0}, {middle, 0}, {middle + 1, kStepDegrees}};
  int64_t finger = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Vector2 p(c.x, 700);
    input().pressFinger(finger, p);
    driver.frames(1);
    float before = yaw();
    input().moveFinger(finger, p += Vector2(kStepPixels, 0));
    driver.frames(1);
    EXPECT_NEAR(yaw() - before, c.expectedTurn, 1e-3f);
    driver.frames(1);  // rest, so the next finger starts from a zero step
    input().releaseFinger(finger++, p);
    driver.frames(1);
  }
}

TEST_F(Look, TheDividingLineStaysWhereItWasAtStart) {
  const float middle = world.screen().width / 2.0f;
  input().setScreenSize(world.screen().width * 2, world.screen().height);
  Vector2 p(middle + 100, 700);  // now left of the new screen's middle
  input().pressFinger(1, p);
  driver.frames(1);
  float before = yaw();
  input().moveFinger(1, p + Vector2(kStepPixels, 0));
  driver.frames(1);
  EXPECT_NEAR(yaw() - before, kStepDegrees, 1e-3f);
}

TEST_F(Look, TiltStopsAtNinetyDegreesButTheBodyTurnsOnAndOn) {
  Placement& cam = *on<FPSController>("Player").cameraTransform;
  driver.drag({0, 3000}, 10);  // far more than a quarter turn up
  EXPECT_NEAR(Quaternion::angle(cam.localRotation(), Quaternion::angleAxis(-90, Vector3::right())), 0, 1e-3f);
  driver.drag({0, -6000}, 10);
  EXPECT_NEAR(Quaternion::angle(cam.localRotation(), Quaternion::angleAxis(90, Vector3::right())), 0, 1e-3f);
  // Five quarter turns to the right end facing +x; the tilt never leaks into the body.
  driver.drag({2700, 0}, 15);
  EXPECT_NEAR(yaw(), 90, 1e-2f);
  EXPECT_NEAR(Vector3::angle(body().up(), Vector3::up()), 0, 1e-3f);
}

TEST_F(Look, TheMouseFingerSteersLikeATouch) {
  Vector2 p(1200, 500);
  input().moveMouse(p);
  input().mouseButton(0, true);
  driver.frames(1);
  float before = yaw();
  input().moveMouse(p += Vector2(kStepPixels, 0));
  driver.frames(1);
  EXPECT_NEAR(yaw() - before, kStepDegrees, 1e-3f);
  driver.frames(1);
  input().mouseButton(0, false);
  driver.frames(1);
  // Letting go frees the look for a touch.
  driver.drag({kStepPixels, 0}, 1);
  EXPECT_NEAR(yaw() - before, 2 * kStepDegrees, 1e-3f);
}

TEST_F(Look, ARestingFingerGivesAZeroStepAndTheLastStepCarriesToTheNextTouch) {
  Vector2 p(1200, 500);
  input().pressFinger(1, p);
  driver.frames(1);
  float start = yaw();
  input().moveFinger(1, p += Vector2(kStepPixels, 0));
  driver.frames(1);
  driver.frames(1);  // resting
  EXPECT_NEAR(yaw() - start, kStepDegrees, 1e-3f);
  input().moveFinger(1, p += Vector2(kStepPixels, 0));
  driver.frames(1);
  input().releaseFinger(1, p);  // lifted straight after a drag, without resting
  driver.frames(1);
  EXPECT_NEAR(yaw() - start, 2 * kStepDegrees, 1e-3f);
  // The step is not reset between touches: a new touch turns by it in its landing frame.
  input().pressFinger(2, {1200, 500});
  driver.frames(1);
  EXPECT_NEAR(yaw() - start, 3 * kStepDegrees, 1e-3f);
  driver.frames(1);
  EXPECT_NEAR(yaw() - start, 3 * kStepDegrees, 1e-3f);
}

TEST_F(Look, FrozenViewTracksFingersButDoesNotTurn) {
  FPSController& look = on<FPSController>("Player");
  look.cameraSensitivity = 0;
  float before = yaw();
  Vector2 p(1200, 500);
  input().pressFinger(1, p);
  driver.frames(1);
  input().moveFinger(1, p += Vector2(kStepPixels, 0));
  driver.frames(1);
  EXPECT_NEAR(yaw(), before, 1e-4f);
  // Released with gain 10 while the same finger is down: it goes on steering.
  look.cameraSensitivity = 10;
  input().moveFinger(1, p += Vector2(kStepPixels, 0));
  driver.frames(1);
  EXPECT_NEAR(yaw() - before, kStepDegrees, 1e-3f);
}

TEST_F(Look, CrouchTogglesTheCapsuleHeight) {
  FPSController& look = on<FPSController>("Player");
  CharacterCapsule& capsule = on<CharacterCapsule>("Player");
  EXPECT_EQ(capsule.height, 3.8f) << "start leaves the scene's height";
  for (float expected : {1.9f, 3.8f, 1.9f}) {
    look.Crouch();
    EXPECT_EQ(capsule.height, expected);
  }
}

}  // namespace
}  // namespace hw
