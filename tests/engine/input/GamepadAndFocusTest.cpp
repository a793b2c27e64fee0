// A gamepad and the app's focus, fed through the device queue as the platform feeds them:
// the left stick joins the keyboard stick, the right stick drags a finger of its own, the
// buttons tap on-screen buttons by name, and leaving the app lets everything go and stops
// game time until it returns.
#include <gtest/gtest.h>

#include <map>

#include "core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/input/InputFixture.h"

using namespace hw;

namespace {
using Frame = test::InputFrame;

// Buttons that can be tapped, by name, as the interface would answer.
struct FakeTargets : TapTargets {
  std::map<std::string, Vector2> shown;
  std::optional<Vector2> tapPoint(const std::string& name, std::string& problem) override {
    auto it = shown.find(name);
    if (it == shown.end()) {
      problem = "hidden";
      return std::nullopt;
    }
    return it->second;
  }
};

bool near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f; }
}  // namespace

TEST(Gamepad, TheLeftStickJoinsTheKeyboardStickPastItsDeadZone) {
  struct Case {
    Vector2 stick;
    bool w;
    Vector2 walk;
  };
  const float diagonal = std::sqrt(0.5f);
  const Case cases[] = {
      {{0.15f, 0}, false, {0, 0}},           // inside the dead zone
      {{0.6f, 0}, false, {0.5f, 0}},         // (0.6 - 0.2) / 0.8
      {{1, 0}, false, {1, 0}},               // full tilt
      {{0, -1}, true, {0, 0}},               // back against W: they cancel
      {{1, 0}, true, {diagonal, diagonal}},  // with W: never longer than 1
      {{0.8f, 0.8f}, false, {diagonal, diagonal}},
  };
  for (const Case& c : cases) {
    Frame f;
    f.input.padAxis(PadAxis::LeftX, c.stick.x);
    f.input.padAxis(PadAxis::LeftY, c.stick.y);
    f.input.key(KeyCode::W, c.w);
    f.step();
    SCOPED_TRACE(std::to_string(c.stick.x) + "," + std::to_string(c.stick.y) + (c.w ? " W" : ""));
    EXPECT_TRUE(near(f.input.walkStick(), c.walk));
    EXPECT_FLOAT_EQ(f.input.getAxis("Horizontal"), c.walk.x);
    EXPECT_FLOAT_EQ(f.input.getAxis("Vertical"), c.walk.y);
    EXPECT_EQ(f.input.touchCount(), 0);  // walking takes no finger
  }
}

TEST(Gamepad, TheRightStickDragsAFingerFromTheMiddleOfTheRightHalf) {
  Frame f;
  f.input.setScreenSize(1000, 600);
  f.input.padAxis(PadAxis::RightX, 1);
  f.step();
  ASSERT_EQ(f.input.touchCount(), 1);
  Touch t = f.input.getTouch(0);
  EXPECT_EQ(t.fingerId, InputSystem::kPadLookFinger);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vector2(750, 300));

  // A fixed step a frame, whatever the frame time: the look multiplies by it.
  f.step();
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_TRUE(near(f.input.getTouch(0).deltaPosition, {gamepad::kLookPixelsPerFrame, 0}));
  f.input.padAxis(PadAxis::RightX, 0);
  f.input.padAxis(PadAxis::RightY, 0.6f);
  f.world.frame(1 / 20.f);
  EXPECT_TRUE(near(f.input.getTouch(0).deltaPosition, {0, gamepad::kLookPixelsPerFrame * 0.5f}));

  // Centred (or inside the dead zone), the finger rests a frame and lifts where it is.
  f.input.padAxis(PadAxis::RightY, 0.1f);
  f.step();
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Stationary);
  f.step();
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(near(f.input.getTouch(0).position, {765, 307.5f}));
  f.step();
  EXPECT_EQ(f.input.touchCount(), 0);
}

TEST(Gamepad, ButtonsAndEscapeTapTheFirstOnScreenButtonThatCanBePressed) {
  struct Case {
    const char* what;
    std::map<std::string, Vector2> shown;
    PadButton pad;
    bool escape;
    std::optional<Vector2> tapAt;
  };
  const Case cases[] = {
      {"A inspects", {{"InspectButton", {900, 100}}}, PadButton::A, false, Vector2(900, 100)},
      {"B puts back first", {{"CloseButton", {1, 1}}, {"CloseInventory", {2, 2}}}, PadButton::B, false, Vector2(1, 1)},
      {"B closes the bag", {{"CloseInventory", {2, 2}}}, PadButton::B, false, Vector2(2, 2)},
      {"X collects", {{"CollectButton", {3, 3}}}, PadButton::X, false, Vector2(3, 3)},
      {"Y uses", {{"UseItemButton", {4, 4}}}, PadButton::Y, false, Vector2(4, 4)},
      {"a shoulder opens the bag", {{"InventoryButton", {5, 5}}}, PadButton::LeftShoulder, false, Vector2(5, 5)},
      {"in the bag it steps left",
       {{"InventoryButton", {5, 5}}, {"LeftArrow", {6, 6}}},
       PadButton::LeftShoulder,
       false,
       Vector2(6, 6)},
      {"or right",
       {{"InventoryButton", {5, 5}}, {"RightArrow", {7, 7}}},
       PadButton::RightShoulder,
       false,
       Vector2(7, 7)},
      {"the pad's right steps right", {{"RightArrow", {7, 7}}}, PadButton::DpadRight, false, Vector2(7, 7)},
      {"Start pauses", {{"PauseButton", {8, 8}}}, PadButton::Start, false, Vector2(8, 8)},
      {"and resumes", {{"ResumeButton", {9, 9}}}, PadButton::Start, false, Vector2(9, 9)},
      {"Escape pauses", {{"PauseButton", {8, 8}}}, PadButton::A, true, Vector2(8, 8)},
      {"nothing to press", {{"PauseButton", {8, 8}}}, PadButton::X, false, std::nullopt},
      {"Back is free", {{"PauseButton", {8, 8}}, {"InventoryButton", {5, 5}}}, PadButton::Back, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    diagnostics().capture(true);
    diagnostics().clear();
    Frame f;
    FakeTargets targets;
    targets.shown = c.shown;
    f.input.setTapTargets(&targets);
    if (c.escape)
      f.input.key(KeyCode::Escape, true);
    else
      f.input.padButton(c.pad, true);
    f.step();
    if (!c.tapAt) {
      EXPECT_EQ(f.input.touchCount(), 0);
    } else {
      ASSERT_EQ(f.input.touchCount(), 1);
      EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Began);
      EXPECT_EQ(f.input.getTouch(0).position, *c.tapAt);
      // Held or not, the tap lifts in the next frame; holding presses nothing more.
      f.step();
      EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Ended);
      f.step();
      EXPECT_EQ(f.input.touchCount(), 0);
    }
    EXPECT_TRUE(diagnostics().lines().empty());  // a pad press that finds nothing is no error
    diagnostics().capture(false);
  }
}

TEST(Focus, LeavingLetsEverythingGoAndStopsGameTimeUntilTheReturn) {
  Frame f;
  f.input.pressFinger(1, {100, 100});
  f.input.key(KeyCode::W, true);
  f.input.mouseButton(0, true);
  f.input.padAxis(PadAxis::LeftX, 1);
  f.input.padAxis(PadAxis::RightX, 1);
  f.step();
  ASSERT_EQ(f.input.touchCount(), 3);  // the finger, the mouse and the look

  f.input.focus(false);
  f.step();
  EXPECT_FALSE(f.input.focused());
  EXPECT_TRUE(f.world.suspended());
  EXPECT_FLOAT_EQ(f.world.time().deltaTime, 1 / 60.f);  // the frame it leaves in still counts
  for (const Touch& t : f.input.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
  EXPECT_TRUE(f.input.getKeyUp(KeyCode::W));
  EXPECT_FALSE(f.input.getKey(KeyCode::W));
  EXPECT_TRUE(f.input.getMouseButtonUp(0));
  EXPECT_EQ(f.input.walkStick(), Vector2());
  EXPECT_EQ(f.input.padStick(true), Vector2());

  const double left = f.world.time().time;
  for (int i = 0; i < 10; ++i) f.step();
  EXPECT_EQ(f.world.time().deltaTime, 0);
  EXPECT_EQ(f.world.time().time, left);
  EXPECT_EQ(f.input.touchCount(), 0);

  f.input.focus(false);  // told twice: still away
  f.input.focus(true);
  f.step();
  EXPECT_TRUE(f.input.focused());
  EXPECT_FALSE(f.world.suspended());
  EXPECT_EQ(f.world.time().time, left);  // the frame it returns in had begun without time
  f.step();
  EXPECT_EQ(f.world.time().time, left + double{1 / 60.f});
}
