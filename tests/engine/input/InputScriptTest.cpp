#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputSystem.h"
#include "tests/engine/input/InputFixture.h"

using namespace hw;

namespace {
using Frame = test::InputFrame;
}  // namespace

TEST(InputScript, PlaysEventsAtTheirFrames) {
  Frame f;
  f.input.playScript(InputScript::parse(R"(
    # a look drag on the right half, a key and a mouse click
    0 screen 2000 1000
    2 down 1 75% 50%
    +1 move 1 1600 520
    +2 up 1 1600 520
    3 key press E
    4 drag 2 100 100 130 100 3
    5 mouse move 100 100
    6 mouse move 130 90
    7 mouse motion 5 0
  )",
                                        "look.script"));
  std::vector<float> mouseX;
  std::vector<std::string> seen;
  for (int frame = 0; frame < 10; ++frame) {
    f.step();
    std::string s = std::to_string(frame) + ":";
    for (const Touch& t : f.input.touches())
      s += " " + std::to_string(t.fingerId) + "@" + std::to_string(static_cast<int>(t.position.x));
    if (f.input.getKeyDown(KeyCode::E)) s += " E";
    mouseX.push_back(f.input.getAxis("Mouse X") / InputSystem::kMouseAxisPerPixel);
    seen.push_back(s);
  }
  std::vector<std::string> expected = {
      "0:",       "1:",       "2: 1@1500", "3: 1@1600 E", "4: 1@1600 2@100", "5: 1@1600 2@110",
      "6: 2@120", "7: 2@130", "8: 2@130",  "9:"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(mouseX, std::vector<float>({0, 0, 0, 0, 0, 0, 30, 5, 0, 0}));
  EXPECT_TRUE(f.input.scriptFinished());
}

namespace {
// One parsed event as "frame what", positions as x,y (with % for screen fractions).
std::string describe(const ScriptEvent& e) {
  auto num = [](float v, bool fraction) {
    return fraction ? std::to_string(static_cast<int>(std::lround(v * 100))) + "%"
                    : std::to_string(static_cast<int>(std::lround(v)));
  };
  std::string s = std::to_string(e.frame) + " ";
  const DeviceEvent& d = e.device;
  std::string at = num(d.x, e.xFraction) + "," + num(d.y, e.yFraction);
  if (e.kind == ScriptEvent::Kind::TapPress) return s + "tap-press " + std::to_string(d.fingerId) + " " + e.button;
  if (e.kind == ScriptEvent::Kind::TapRelease) return s + "tap-release " + std::to_string(d.fingerId);
  switch (d.kind) {
    case DeviceEventKind::FingerDown:
      return s + "down " + std::to_string(d.fingerId) + " " + at;
    case DeviceEventKind::FingerMove:
      return s + "move " + std::to_string(d.fingerId) + " " + at;
    case DeviceEventKind::FingerUp:
      return s + "up " + std::to_string(d.fingerId) + " " + at;
    case DeviceEventKind::FingerCancel:
      return s + "cancel " + std::to_string(d.fingerId);
    case DeviceEventKind::MouseMove:
      return s + (e.motionOnly ? "motion " + num(d.dx, false) + "," + num(d.dy, false) : "mouse " + at);
    case DeviceEventKind::MouseButton:
      return s + "button " + std::to_string(d.button) + (d.down ? " down" : " up");
    case DeviceEventKind::Key:
      return s + "key " + std::to_string(static_cast<int>(d.key)) + (d.down ? " down" : " up");
    case DeviceEventKind::Resize:
      return s + "screen " + at;
  }
  return s + "?";
}
}  // namespace

// What each command of the script format becomes, in frame order.
TEST(InputScript, EachCommandBecomesItsEvents) {
  struct Case {
    const char* text;
    std::vector<std::string> events;
  };
  const int e = static_cast<int>(KeyCode::E);
  Case cases[] = {
      {"3 down 2 75% 10\n+2 move 2 5 6\n+1 up 2 5 6", {"3 down 2 75%,10", "5 move 2 5,6", "6 up 2 5,6"}},
      {"0 down 1 0 0\n3 cancel 1", {"0 down 1 0,0", "3 cancel 1"}},
      {"2 drag 4 0 0 30 60 3", {"2 down 4 0,0", "3 move 4 10,20", "4 move 4 20,40", "5 move 4 30,60", "6 up 4 30,60"}},
      {"1 tap  Inspect Button  ", {"1 tap-press 1000 Inspect Button", "2 tap-release 1000"}},
      {"1 tap-at 50% 10\n1 tap-at 5 5", {"1 down 1000 50%,10", "1 down 1001 5,5", "2 up 1000 50%,10", "2 up 1001 5,5"}},
      {"0 key press E\n4 key down E\n6 key up E",
       {"0 key " + std::to_string(e) + " down", "1 key " + std::to_string(e) + " up",
        "4 key " + std::to_string(e) + " down", "6 key " + std::to_string(e) + " up"}},
      {"0 mouse move 10 20\n1 mouse motion 5 -3", {"0 mouse 10,20", "1 motion 5,-3"}},
      {"0 mouse click right\n2 mouse down\n3 mouse up left",
       {"0 button 3 down", "1 button 3 up", "2 button 1 down", "3 button 1 up"}},
      {"0 screen 800 600", {"0 screen 800,600"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    InputScript script = InputScript::parse(c.text, "each.script");
    for (const ScriptEvent& ev : script.events()) got.push_back(describe(ev));
    EXPECT_EQ(got, c.events) << c.text;
  }
}

TEST(InputScript, MalformedScriptsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  Case cases[] = {
      {"0 down 1 10 10\n\n5 jump 1", "bad.script:3: unknown command \"jump\""},
      {"x down 1 10 10", "bad.script:1: a line starts with a frame number"},
      {"0 down 1 10", "bad.script:1: expected \"<frame> down|move|up <finger> <x> <y>\""},
      {"0 down 1 ten 10", "bad.script:1: x must be a number"},
      {"0 down 1 1 1\n1 down 1 2 2", "bad.script:2: finger 1 is already down at frame 1"},
      {"# lifted before it lands\n4 up 2 0 0\n5 down 2 0 0", "bad.script:2: finger 2 is not down at frame 4"},
      {"0 key down Q", "bad.script:1: unknown key \"Q\""},
      {"0 mouse up", "bad.script:1: the mouse button is not down"},
      {"0 down -1 5 5", "bad.script:1: finger ids in scripts are 0..999"},
      {"0 drag 1 0 0 10% 0 4", "bad.script:1: both ends of a drag use the same unit"},
      {"0 tap", "bad.script:1: expected \"<frame> tap <button object name>\""},
  };
  for (const Case& c : cases) {
    try {
      InputScript::parse(c.text, "bad.script");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(InputScript::load("/nonexistent/input.script"), InputScriptError);
}

// With no interface in the program a named tap cannot be placed: it is reported, not played.
TEST(InputScript, TapOnANameWithoutAnInterfaceIsReported) {
  Frame f;
  diagnostics().capture(true);
  diagnostics().clear();
  f.input.playScript(InputScript::parse("1 tap Inspect Button\n", "taps.script"));
  for (int i = 0; i < 3; ++i) {
    f.step();
    EXPECT_EQ(f.input.touchCount(), 0);
  }
  ASSERT_EQ(diagnostics().lines().size(), 1u);
  EXPECT_NE(diagnostics().lines()[0].find("taps.script:1: cannot tap \"Inspect Button\""), std::string::npos)
      << diagnostics().lines()[0];
  diagnostics().capture(false);
}
