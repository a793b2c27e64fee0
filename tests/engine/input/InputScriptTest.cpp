/*
 * Checks input scripts from their text to the touches they cause. Parsing turns lines into events
 * and refuses a bad line by file and number; playScript hands the result to the input system,
 * which applies it as the world's frames come, and the tests read touches, keys and axes after
 * each step. Events and touches are written as strings, so a whole run is compared at once and a
 * failure shows both sides. A script given late finds its earlier frames already past.
 */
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
  // A + counts from the frame of the line before it: +1 after frame 2 is 3, and +2 after that is
  // 5. Percentages are taken of the screen set in frame 0, so 75% of 2000 is x 1500.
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
    // Dividing by the scale gives pixels back. The first mouse move only sets a position and reads
    // 0, the move from 100 to 130 reads 30, and a motion of 5 reads 5.
    mouseX.push_back(f.input.getAxis("Mouse X") / InputSystem::kMouseAxisPerPixel);
    seen.push_back(s);
  }
  std::vector<std::string> expected = {
      "0:",       "1:",       "2: 1@1500", "3: 1@1600 E", "4: 1@1600 2@100", "5: 1@1600 2@110",
      "6: 2@120", "7: 2@130", "8: 2@130",  "9:"};
  // A finger is still listed in the frame it lifts, so finger 1 appears in frame 5. The drag of 3
  // steps from frame 4 lands at 100, moves in frames 5 to 7 and lifts in frame 8 at 130.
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
  // A drag stays one event; its moves are made as the frames come (see the drag tests).
  if (e.kind == ScriptEvent::Kind::Drag)
    return s + "drag " + std::to_string(d.fingerId) + " " + at + " to " + num(e.dragTo.x, e.xFraction) + "," +
           num(e.dragTo.y, e.yFraction) + " in " + std::to_string(e.dragSteps);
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
    case DeviceEventKind::Focus:
      return s + (d.down ? "focus in" : "focus out");
    case DeviceEventKind::PadButton:
      return s + "pad " + std::to_string(d.button) + (d.down ? " down" : " up");
    case DeviceEventKind::PadAxis: {
      std::string value = std::to_string(d.x);
      // to_string writes six decimals; this cuts after the second, so 0.500000 becomes 0.50 and
      // -1.000000 becomes -1.00. The digits are cut, not rounded.
      return s + "axis " + std::to_string(d.button) + " " + value.substr(0, value.find('.') + 3);
    }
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
  // The rows hold rules that are easy to miss. A press or click is a down and an up one frame
  // later. Taps get finger ids from 1000 on, clear of the 0..999 a script may use, and a second
  // tap in the same frame gets 1001. Events come out by frame, not by line. Button object names
  // lose only their outer spaces, pad button names ignore case, and a mouse button left out means
  // the left one.
  Case cases[] = {
      {"3 down 2 75% 10\n+2 move 2 5 6\n+1 up 2 5 6", {"3 down 2 75%,10", "5 move 2 5,6", "6 up 2 5,6"}},
      {"0 down 1 0 0\n3 cancel 1", {"0 down 1 0,0", "3 cancel 1"}},
      {"2 drag 4 0 0 30 60 3", {"2 drag 4 0,0 to 30,60 in 3"}},
      {"1 tap  Inspect Button  ", {"1 tap-press 1000 Inspect Button", "2 tap-release 1000"}},
      {"1 tap-at 50% 10\n1 tap-at 5 5", {"1 down 1000 50%,10", "1 down 1001 5,5", "2 up 1000 50%,10", "2 up 1001 5,5"}},
      {"0 key press E\n4 key down E\n6 key up E",
       {"0 key " + std::to_string(e) + " down", "1 key " + std::to_string(e) + " up",
        "4 key " + std::to_string(e) + " down", "6 key " + std::to_string(e) + " up"}},
      {"0 mouse move 10 20\n1 mouse motion 5 -3", {"0 mouse 10,20", "1 motion 5,-3"}},
      {"0 mouse click right\n2 mouse down\n3 mouse up left",
       {"0 button 3 down", "1 button 3 up", "2 button 1 down", "3 button 1 up"}},
      {"0 screen 800 600", {"0 screen 800,600"}},
      {"0 pad press a\n2 pad down Start\n3 pad up START",
       {"0 pad " + std::to_string(static_cast<int>(PadButton::A)) + " down",
        "1 pad " + std::to_string(static_cast<int>(PadButton::A)) + " up",
        "2 pad " + std::to_string(static_cast<int>(PadButton::Start)) + " down",
        "3 pad " + std::to_string(static_cast<int>(PadButton::Start)) + " up"}},
      {"4 pad stick left 0.5 -1\n5 pad stick right 0 0.25",
       {"4 axis 0 0.50", "4 axis 1 -1.00", "5 axis 2 0.00", "5 axis 3 0.25"}},
      {"1 focus out\n9 focus in", {"1 focus out", "9 focus in"}},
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
      {"0 pad press Z", "bad.script:1: unknown gamepad button \"Z\""},
      {"0 pad stick middle 0 0", "bad.script:1: a gamepad has a left and a right stick"},
      {"0 pad stick left 2 0", "bad.script:1: a stick reads -1..1 each way"},
      {"0 pad stick left 0", "bad.script:1: expected \"<frame> pad stick left|right <x> <y>\""},
      {"0 pad wiggle", "bad.script:1: unknown gamepad command \"wiggle\""},
      {"0 focus away", "bad.script:1: expected \"<frame> focus in|out\""},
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
  // The tap's press falls in frame 1 and its release in frame 2, so three frames cover both; only
  // one of the two may report, which gives a single line.
  for (int i = 0; i < 3; ++i) {
    f.step();
    EXPECT_EQ(f.input.touchCount(), 0);
  }
  ASSERT_EQ(diagnostics().lines().size(), 1u);
  EXPECT_NE(diagnostics().lines()[0].find("taps.script:1: cannot tap \"Inspect Button\""), std::string::npos)
      << diagnostics().lines()[0];
  diagnostics().capture(false);
}

namespace {

// Every touch of every frame, "frame: id:phase@x,y ...", for a script played from frame `start`.
std::string playFrames(const std::string& text, int frames, int start = 0) {
  Frame f;
  // Stepping first and playing the script afterwards leaves the events of the earlier frames
  // already due when it starts.
  for (int i = 0; i < start; ++i) f.step();
  f.input.playScript(InputScript::parse(text, "drag.script"));
  // Indexed by the value of TouchPhase, so the letters must stay in the order of that enum.
  static const char* phases[] = {"B", "M", "S", "E", "C"};
  std::string s;
  for (int frame = start; frame < start + frames; ++frame) {
    f.step();
    s += std::to_string(frame) + ":";
    for (const Touch& t : f.input.touches()) {
      char at[64];
      std::snprintf(at, sizeof at, "@%.3f,%.3f", t.position.x, t.position.y);
      s += " " + std::to_string(t.fingerId) + phases[static_cast<int>(t.phase)] + at;
    }
    s += "\n";
  }
  return s;
}

// "F drag FINGER X0 Y0 X1 Y1 STEPS" written out as its down, move and up lines.
std::string writtenOut(uint64_t frame, int finger, float x0, float y0, float x1, float y1, int steps) {
  auto line = [&](uint64_t at, const char* what, float x, float y) {
    char buf[96];
    // Nine significant digits bring a float back exactly through text, so the moves are parsed to
    // the very positions computed here.
    std::snprintf(buf, sizeof buf, "%llu %s %d %.9g %.9g\n", static_cast<unsigned long long>(at), what, finger, x, y);
    return std::string(buf);
  };
  std::string s = line(frame, "down", x0, y0);
  // One move a frame, then the up a frame after the last move, at the end point. 6 steps from (10,
  // 20) to (70, -40) starting in frame 2 land in frame 2, move by (10, -10) in frames 3 to 8 and
  // lift in frame 9.
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    s += line(frame + static_cast<uint64_t>(i), "move", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
  }
  return s + line(frame + static_cast<uint64_t>(steps) + 1, "up", x1, y1);
}

}  // namespace

// A drag plays exactly as the lines it stands for, in file order among the other lines of
// its frames, also when the script starts after the drag's frames have begun.
TEST(InputScript, ADragPlaysAsItsLinesWrittenOut) {
  struct Case {
    const char* name;
    std::string before, after;  // lines around the drag
    int start;                  // the frame the script starts at
  };
  // The drag in the middle is finger 1 over frames 2 to 9. Lines before and after it in the file
  // act in that order within a shared frame, which is why the rows disturb it from both sides. A
  // start at 4 finds the drag's first two frames already past.
  const Case cases[] = {
      {"alone", "", "", 0},
      {"other fingers in the same frames", "3 down 2 500 500\n4 move 2 510 500\n", "3 tap-at 50 60\n4 up 2 0 0\n", 0},
      {"its finger moved by a later line", "", "4 move 1 900 900\n", 0},
      {"its finger moved by an earlier line", "5 move 1 900 900\n", "", 0},
      {"lifted and landed again by other lines", "", "3 up 1 5 5\n3 down 1 7 7\n", 0},
      {"a second drag over it", "2 drag 4 0 0 60 60 3\n", "3 drag 5 100 0 0 100 2\n", 0},
      {"started late", "", "3 down 2 1 1\n9 up 2 1 1\n", 4},
  };
  for (const Case& c : cases) {
    std::string dragged = c.before + "2 drag 1 10 20 70 -40 6\n" + c.after;
    std::string lines = c.before + writtenOut(2, 1, 10, 20, 70, -40, 6) + c.after;
    EXPECT_EQ(playFrames(dragged, 14, c.start), playFrames(lines, 14, c.start)) << c.name;
  }
}

// A drag over a billion frames is read at once and holds nothing but itself.
TEST(InputScript, ALongDragIsPlayedAsTheFramesCome) {
  InputScript script = InputScript::parse("0 drag 1 0 0 100 100 2000000000\n1 down 2 5 5\n", "long.script");
  // The lift comes one frame after the last step, so 2000000000 steps from frame 0 end at
  // 2000000001.
  EXPECT_EQ(script.lastFrame(), 2000000001u);
  EXPECT_LE(script.events().size(), 2u);
  // One pixel a step over a billion steps, of which four frames are played; writing out the moves
  // beforehand would cost far too much time and memory.
  EXPECT_EQ(playFrames("0 drag 3 0 0 1000000000 0 1000000000\n", 4),
            "0: 3B@0.000,0.000\n1: 3M@1.000,0.000\n2: 3M@2.000,0.000\n3: 3M@3.000,0.000\n");
}

// Fingers lifted under a drag are found by the same walk as written-out moves would be, and a
// script's screen obeys the limits of --size.
TEST(InputScript, DragsAndScreensRefusedNameFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The drag's own steps are checked where its line stands in the file. Lifted by a later line in
  // frame 2, the finger has already made that frame's move, so the move of frame 3 fails, on the
  // drag's line. With the lift written above the drag, the move of the same frame 5 already fails.
  // An up in frame 6 comes after the drag's own, so there the other line is refused.
  const Case cases[] = {
      {"0 drag 1 0 0 10 10 5\n2 up 1 0 0", "bad.script:1: finger 1 is not down at frame 3"},
      {"0 drag 1 0 0 10 10 5\n5 up 1 0 0", "bad.script:1: finger 1 is not down at frame 6"},
      {"5 up 1 0 0\n0 drag 1 0 0 10 10 5", "bad.script:2: finger 1 is not down at frame 5"},
      {"0 down 1 0 0\n5 up 1 0 0\n0 drag 2 0 0 10 10 5\n3 up 2 0 0\n3 down 2 0 0\n4 up 2 0 0",
       "bad.script:3: finger 2 is not down at frame 5"},
      {"0 drag 1 0 0 10 10 5\n2 down 1 0 0", "bad.script:2: finger 1 is already down at frame 2"},
      {"0 drag 1 0 0 10 10 5\n6 up 1 0 0", "bad.script:2: finger 1 is not down at frame 6"},
      {"0 drag 1 0 0 10 10 2000000000\n7 cancel 1", "bad.script:1: finger 1 is not down at frame 8"},
      {"0 drag 1 0 0 10 10 0", "bad.script:1: a drag takes 1.."},
      {"0 drag 1 0 0 10 10 1000000000000", "bad.script:1: a drag takes 1.."},
      {"0 screen 8193 720", "bad.script:1: a screen is 16..8192 pixels each way"},
      {"0 screen 1280 15", "bad.script:1: a screen is 16..8192 pixels each way"},
  };
  for (const Case& c : cases) {
    try {
      InputScript::parse(c.text, "bad.script");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << "\n" << e.what();
    }
  }
  // Both limits are included: 16 and 8192 pass, while 15 and 8193 are refused above.
  EXPECT_NO_THROW(InputScript::parse("0 screen 16 8192\n", "good.script"));
}
