#include <gtest/gtest.h>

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
