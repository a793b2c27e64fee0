#include <gtest/gtest.h>

#include "tests/core/Recorder.h"

using namespace hw;

namespace {
constexpr float kDt = 1.0f / 60;

struct Waiter : Behaviour {
  std::vector<uint64_t> resumedAt;
  int running = 0;
  Sequence waitThenNote(float seconds) {
    ++running;
    co_await wait(seconds);
    resumedAt.push_back(world().time().frameCount);
    --running;
  }
  Sequence everyFrame(int frames) {
    for (int i = 0; i < frames; ++i) {
      resumedAt.push_back(world().time().frameCount);
      co_await nextFrame();
    }
  }
};

uint64_t threeSecondWaitFrame() {
  World w;
  Waiter& b = w.createObject("W").addComponent<Waiter>();
  w.frame(kDt);
  b.startSequence(b.waitThenNote(3.0f));  // the wait begins in frame 1's clock (after frame 0)
  for (int i = 0; i < 400 && b.resumedAt.empty(); ++i) w.frame(kDt);
  return b.resumedAt.empty() ? 0 : b.resumedAt[0];
}
}  // namespace

TEST(Sequences, AWaitResumesOnTheSameFrameEveryRunAndNeverEarly) {
  uint64_t first = threeSecondWaitFrame();
  EXPECT_EQ(first, threeSecondWaitFrame());
  // Begun at game time 1/60 (after frame 0); frame F runs at (F + 1) / 60, so frame 180 is
  // the first at least 3 s later.
  EXPECT_EQ(first, 180u);
}

TEST(Sequences, StartingRunsTheBodyAtOnceAndFrameWaitsResumeNextFrame) {
  World w;
  Waiter& b = w.createObject("W").addComponent<Waiter>();
  w.frame(kDt);
  b.startSequence(b.everyFrame(3));
  EXPECT_EQ(b.resumedAt, (std::vector<uint64_t>{1}));
  w.frame(kDt);  // frame 1: the one-frame wait began in it
  w.frame(kDt);
  w.frame(kDt);
  EXPECT_EQ(b.resumedAt, (std::vector<uint64_t>{1, 2, 3}));
}

TEST(Sequences, DisablingKeepsThemDeactivatingEndsThemForGood) {
  World w;
  SceneObject& o = w.createObject("W");
  Waiter& b = o.addComponent<Waiter>();
  b.startSequence(b.waitThenNote(0.1f));
  b.startSequence(b.waitThenNote(0.1f));  // two of the same routine run side by side
  b.setEnabled(false);
  for (int i = 0; i < 10; ++i) w.frame(kDt);
  EXPECT_EQ(b.resumedAt.size(), 2u);

  b.setEnabled(true);
  b.startSequence(b.waitThenNote(0.1f));
  o.setActive(false);
  EXPECT_EQ(w.liveSequenceCount(), 0u);
  o.setActive(true);
  for (int i = 0; i < 10; ++i) w.frame(kDt);
  EXPECT_EQ(b.resumedAt.size(), 2u);
  // Starting on an inactive object fails like a missing reference.
  o.setActive(false);
  EXPECT_THROW(b.startSequence(b.waitThenNote(0.1f)), MissingReferenceError);
}

TEST(Sequences, ASequenceThatDeactivatesItsOwnObjectEndsSafely) {
  struct SelfHider : Behaviour {
    bool after = false;
    Sequence run() {
      co_await nextFrame();
      object().setActive(false);
      after = true;  // the rest of this step still runs
      co_await nextFrame();
      after = false;
    }
  };
  World w;
  SelfHider& s = w.createObject("S").addComponent<SelfHider>();
  s.startSequence(s.run());
  for (int i = 0; i < 4; ++i) w.frame(kDt);
  EXPECT_TRUE(s.after);
  EXPECT_EQ(w.liveSequenceCount(), 0u);
}

TEST(Sequences, AFailureInsideASequenceEndsItWithADiagnostic) {
  struct Failing : Behaviour {
    Sequence run() {
      co_await nextFrame();
      Ref<SceneObject> none;
      none->setActive(true);
    }
  };
  World w;
  diagnostics().capture(true);
  Failing& f = w.createObject("F").addComponent<Failing>();
  f.startSequence(f.run());
  w.frame(kDt);
  w.frame(kDt);
  EXPECT_EQ(w.liveSequenceCount(), 0u);
  EXPECT_EQ(diagnostics().lines().size(), 1u);
  diagnostics().capture(false);
  diagnostics().clear();
}

namespace {
// Starts one wait in frame 2's every-frame step and notes where it resumes.
struct BoundaryWaiter : Behaviour {
  float seconds = 0;
  std::vector<uint64_t> resumedFrames;
  std::vector<double> resumedTimes;
  void update() override {
    if (world().time().frameCount == 2) startSequence(run());
  }
  Sequence run() {
    co_await wait(seconds);
    resumedFrames.push_back(world().time().frameCount);
    resumedTimes.push_back(world().time().time);
  }
};
}  // namespace

// Frame k runs at game time (k + 1) * step; with these steps every clock value is exact in
// binary, so a wait that ends on a frame's clock must resume on that very frame.
TEST(Sequences, AWaitEndingExactlyOnAFramesClockResumesOnThatFrame) {
  struct Case {
    float step, seconds;
    uint64_t frame;  // begun in frame 2's every-frame step
    double time;
  };
  const Case cases[] = {
      {0.25f, 0.25f, 3, 1.0},  // exactly one frame
      {0.25f, 0.5f, 4, 1.25},  // exactly two
      {0.25f, 1.0f, 6, 1.75},  // exactly four
      {0.25f, 0.3f, 4, 1.25},  // between two clocks: the later one, never early
      {0.25f, 0.2f, 3, 1.0},   // shorter than a frame: the next one
      {0.5f, 1.5f, 5, 3.0},    // exactly three half-second frames
      {0.125f, 0.375f, 5, 0.75},
  };
  for (const Case& c : cases) {
    World w;
    BoundaryWaiter& b = w.createObject("W").addComponent<BoundaryWaiter>();
    b.seconds = c.seconds;
    for (int i = 0; i < 12; ++i) w.frame(c.step);
    std::string name = "step " + std::to_string(c.step) + ", wait " + std::to_string(c.seconds);
    EXPECT_EQ(b.resumedFrames, std::vector<uint64_t>{c.frame}) << name;
    EXPECT_EQ(b.resumedTimes, std::vector<double>{c.time}) << name;
  }
}

// A wait of no time is over at once by the clock, yet never resumes in the frame it began:
// it comes back in the next frame's sequence step, wherever in the frame it was begun.
TEST(Sequences, AZeroWaitResumesInTheNextFrame) {
  struct ZeroWaiter : Behaviour {
    std::string from;
    std::vector<uint64_t> resumed;
    void start() override {
      if (from == "start") startSequence(run(1));
    }
    void update() override {
      uint64_t f = world().time().frameCount;
      if (from == "update" && f == 2) startSequence(run(1));
      if (from == "every update") startSequence(run(1));
      if (from == "its own steps" && f == 2) startSequence(run(3));
    }
    Sequence run(int times) {
      for (int i = 0; i < times; ++i) {
        co_await wait(0.0f);
        resumed.push_back(world().time().frameCount);
      }
    }
  };
  struct Case {
    const char* from;
    std::vector<uint64_t> resumed;
  };
  const Case cases[] = {
      {"start", {1}},  // start runs in frame 0
      {"update", {3}},
      {"every update", {1, 2, 3, 4, 5}},
      {"its own steps", {3, 4, 5}},  // each wait begins in the step that resumed the last
  };
  for (const Case& c : cases) {
    World w;
    ZeroWaiter& z = w.createObject("Z").addComponent<ZeroWaiter>();
    z.from = c.from;
    for (int i = 0; i < 6; ++i) w.frame(0.25f);
    EXPECT_EQ(z.resumed, c.resumed) << c.from;
  }
}

// Sequences due in the same frame resume in the order they were started, whatever order
// their waits end in and whether they wait seconds or a frame.
TEST(Sequences, ThoseDueInOneFrameResumeInTheOrderTheyWereStarted) {
  struct Noter : Behaviour {
    std::vector<int>* resumed = nullptr;
    Sequence seconds(int id, float s) {
      co_await wait(s);
      resumed->push_back(id);
    }
    Sequence oneFrame(int id) {
      co_await nextFrame();
      resumed->push_back(id);
    }
  };
  World w;
  std::vector<int> resumed;
  Noter& a = w.createObject("A").addComponent<Noter>();
  Noter& b = w.createObject("B").addComponent<Noter>();
  a.resumed = b.resumed = &resumed;
  w.frame(0.5f);
  a.startSequence(a.seconds(1, 0.45f));
  b.startSequence(b.oneFrame(2));
  b.startSequence(b.seconds(3, 0.1f));
  a.startSequence(a.seconds(4, 0.3f));
  a.startSequence(a.seconds(5, 1.2f));  // over a frame later
  w.frame(0.5f);                        // frame 1, in which the waits began
  EXPECT_TRUE(resumed.empty());
  w.frame(0.5f);
  EXPECT_EQ(resumed, (std::vector<int>{1, 2, 3, 4}));
  w.frame(0.5f);
  EXPECT_EQ(resumed, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A sequence ended while it waits leaves nothing behind: one started after it (which may
// take over its place) resumes at its own wait's end, not at the ended one's.
TEST(Sequences, AnEndedWaitDoesNotWakeTheSequenceStartedAfterIt) {
  World w;
  SceneObject& first = w.createObject("First");
  Waiter& ended = first.addComponent<Waiter>();
  Waiter& later = w.createObject("Later").addComponent<Waiter>();
  w.frame(kDt);
  ended.startSequence(ended.waitThenNote(0.1f));
  first.setActive(false);
  later.startSequence(later.waitThenNote(1.0f));
  for (int i = 0; i < 30; ++i) w.frame(kDt);
  EXPECT_TRUE(ended.resumedAt.empty());
  EXPECT_TRUE(later.resumedAt.empty());
  for (int i = 0; i < 40; ++i) w.frame(kDt);
  EXPECT_EQ(later.resumedAt.size(), 1u);
}
