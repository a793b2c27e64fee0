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
