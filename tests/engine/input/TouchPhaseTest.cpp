#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "tests/engine/input/InputFixture.h"

using namespace hw;

namespace {

struct Frame : test::InputFrame {
  // "id:phase" for every listed touch, in list order.
  std::string list() const {
    std::string s;
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    for (const Touch& t : input.touches())
      s += (s.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
    return s;
  }
};

}  // namespace

// Two fingers on the right half, fed frame by frame: each keeps its id, the list keeps the
// order of first contact, and a lifted finger is listed (and counted) once as Ended.
TEST(Touches, TwoFingersKeepTheirIdsAndPhases) {
  Frame f;
  struct Step {
    std::function<void(InputSystem&)> feed;
    std::string expected;
  };
  std::vector<Step> steps = {
      {[](InputSystem& in) {
         in.pressFinger(7, {900, 300});
       },
       "7:Began"},
      {[](InputSystem& in) {
         in.pressFinger(3, {1100, 300});
         in.moveFinger(7, {910, 305});
       },
       "7:Moved 3:Began"},
      {[](InputSystem&) {}, "7:Stationary 3:Stationary"},
      {[](InputSystem& in) {
         in.releaseFinger(7, {915, 305});
         in.moveFinger(3, {1100, 310});
       },
       "7:Ended 3:Moved"},
      {[](InputSystem&) {}, "3:Stationary"},
      {[](InputSystem& in) { in.cancelFinger(3); }, "3:Canceled"},
      {[](InputSystem&) {}, ""},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].feed(f.input);
    f.step();
    EXPECT_EQ(f.list(), steps[i].expected) << "frame " << i;
    EXPECT_EQ(f.input.touchCount(), static_cast<int>(f.input.touches().size()));
  }
}

TEST(Touches, MovementIsSinceTheLastFrameAndZeroWhenLanding) {
  Frame f;
  f.input.pressFinger(1, {100, 100});
  f.input.moveFinger(1, {104, 100});  // moves in the landing frame still give Began with no movement
  f.step();
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(f.input.getTouch(0).deltaPosition, Vector2(0, 0));
  EXPECT_EQ(f.input.getTouch(0).position, Vector2(104, 100));
  f.input.moveFinger(1, {110, 90});
  f.input.moveFinger(1, {120, 95});
  f.step();
  EXPECT_EQ(f.input.getTouch(0).deltaPosition, Vector2(16, -5));
  f.input.moveFinger(1, {120, 95});  // a move to the same point is no movement
  f.step();
  EXPECT_EQ(f.input.getTouch(0).phase, TouchPhase::Stationary);
}

// A finger that lands and lifts between two frames is still seen to begin, then to end.
TEST(Touches, LandingAndLiftingInOneFrameSpreadsOverTwo) {
  Frame f;
  f.input.pressFinger(4, {10, 10});
  f.input.releaseFinger(4, {10, 10});
  f.input.pressFinger(4, {50, 50});  // and lands again: a third frame
  f.step();
  EXPECT_EQ(f.list(), "4:Began");
  f.step();
  EXPECT_EQ(f.list(), "4:Ended");
  f.step();
  EXPECT_EQ(f.list(), "4:Began");
  EXPECT_EQ(f.input.getTouch(0).position, Vector2(50, 50));
}

TEST(Touches, BadIndexAndStrayEventsAreSafe) {
  Frame f;
  f.input.releaseFinger(9, {0, 0});  // never down
  f.input.moveFinger(9, {1, 1});
  f.step();
  EXPECT_EQ(f.input.touchCount(), 0);
  EXPECT_THROW(f.input.getTouch(0), std::out_of_range);
  EXPECT_THROW(f.input.getTouch(-1), std::out_of_range);
}
