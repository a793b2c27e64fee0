// Joystick walking, gravity on the floor and footsteps, driven through the on-screen stick's
// own finger.
#include "engine/ui/Joystick.h"
#include "engine/ui/RectPlacement.h"
#include "game/player/PlayerAudioManager.h"
#include "game/player/PlayerMovementScript.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// The player on an open floor with the joystick.
class Walk : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene.floor();
    scene.player({0, 0, -4});
    scene.joystick();
    start();
  }

  static constexpr int64_t kStickFinger = 7;

  PlayerMovementScript& walk() { return on<PlayerMovementScript>("Player"); }
  PlayerAudioManager& steps() { return on<PlayerAudioManager>("Player"); }

  // Holds the stick at exactly `deflection` (on a 1:1 canvas whole pixels give exact
  // fractions of the stick's half size).
  void holdStick(Vector2 deflection) {
    Joystick& stick = first<Joystick>();
    const PixelRect& r = stick.object().getComponent<RectPlacement>()->pixelRect();
    Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    input().pressFinger(kStickFinger, centre);
    driver.frames(1);
    input().moveFinger(kStickFinger, centre + Vector2(deflection.x * r.width / 2, deflection.y * r.height / 2));
    driver.frames(1);
    ASSERT_EQ(stick.horizontal(), deflection.x);
    ASSERT_EQ(stick.vertical(), deflection.y);
  }
  void releaseStick() {
    input().releaseFinger(kStickFinger, {0, 0});
    driver.frames(2);
  }
  void faceNorthAt(Vector3 feet) {
    body().setRotation(Quaternion::identity());
    standAt(feet);
  }
};

TEST_F(Walk, TheStickMovesAlongTheBodyAndOnlyForwardOrRightCountsAsWalking) {
  struct Case {
    const char* what;
    Vector2 stick;
    bool walking;
  };
  const Case cases[] = {
      {"diagonally forward-right", {0.7f, 0.7f}, true},
      {"straight back", {0, -1}, false},
      {"straight left", {-1, 0}, false},
      {"exactly 0.1 right", {0.1f, 0}, false},
      {"exactly 0.1 forward", {0, 0.1f}, false},
      {"just past 0.1 right", {0.12f, 0}, true},
      {"back and to the right", {0.5f, -0.5f}, true},
  };
  const int frames = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    faceNorthAt({0, 0, 0});
    holdStick(c.stick);
    world.system<AudioSystem>().clearRecord();
    steps().isFootStepPlaying = false;  // a step from an earlier case may still be waiting
    Vector3 from = body().position();
    driver.frames(frames);
    Vector3 moved = body().position() - from;
    // speed × deflection along the body's right (x) and forward (z) axes.
    Vector3 expected = Vector3(c.stick.x, 0, c.stick.y) * (12 * frames * kFrame);
    EXPECT_NEAR(moved.x, expected.x, 0.02f);
    EXPECT_NEAR(moved.z, expected.z, 0.02f);
    EXPECT_NEAR(moved.y, 0, 0.01f);
    EXPECT_EQ(steps().isWalking, c.walking);
    EXPECT_EQ(sounds("footstep").empty(), !c.walking);
    releaseStick();
  }
}

TEST_F(Walk, StandingStillStaysPressedToTheFloor) {
  faceNorthAt({0, 0, 0});
  const float floorY = body().position().y;
  driver.frames(120);
  EXPECT_NEAR(body().position().y, floorY, 1e-3f);
  EXPECT_TRUE(walk().grounded());
  // Reset to -2 on the ground, then one frame of gravity.
  EXPECT_NEAR(walk().fallVelocity().y, -2 - 9.8f * kFrame, 1e-4f);
  EXPECT_FALSE(steps().isWalking);
  EXPECT_TRUE(sounds("footstep").empty());
}

TEST_F(Walk, AFrozenWalkKeepsItsLastWalkingState) {
  struct Case {
    const char* what;
    void (*freeze)(PlayerMovementScript&, bool frozen);
  };
  const Case cases[] = {
      {"behaviour disabled", [](PlayerMovementScript& w, bool f) { w.setEnabled(!f); }},
      {"isPlayerMovementDisable", [](PlayerMovementScript& w, bool f) { w.isPlayerMovementDisable = f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    faceNorthAt({0, 0, -4});
    holdStick({0, 1});
    c.freeze(walk(), true);
    driver.frames(1);
    Vector3 at = body().position();
    Vector3 fall = walk().fallVelocity();
    driver.frames(30);
    EXPECT_EQ(body().position(), at);
    EXPECT_EQ(walk().fallVelocity(), fall);
    EXPECT_TRUE(steps().isWalking) << "the stick was pushed when the walk froze";
    releaseStick();
    driver.frames(1);
    EXPECT_TRUE(steps().isWalking) << "not rewritten while frozen";
    c.freeze(walk(), false);
    driver.frames(2);
    EXPECT_FALSE(steps().isWalking);
  }
}

TEST_F(Walk, OneFootstepASecondWhileWalking) {
  steps().footStep.resize(1);  // a list of one clip plays that clip every time
  faceNorthAt({0, 0, -6});
  world.system<AudioSystem>().clearRecord();
  holdStick({0, 0.2f});  // slow: three and a half seconds cover 8.4 units
  driver.frames(3 * 60 + 30);
  releaseStick();
  std::vector<SoundRecord> played = sounds("footstep");
  ASSERT_EQ(played.size(), 4u);
  for (size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(played[i].clip, played[0].clip);
    EXPECT_TRUE(played[i].oneShot);
    EXPECT_EQ(played[i].source, "Player");
    if (i > 0) {
      double gap = played[i].time - played[i - 1].time;
      EXPECT_GE(gap, 1.0 - 1e-6);
      EXPECT_LE(gap, 1.0 + kFrame + 1e-6);
    }
  }
}

}  // namespace
}  // namespace hw
