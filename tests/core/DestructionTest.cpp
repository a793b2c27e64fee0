#include <gtest/gtest.h>

#include "tests/core/Recorder.h"

using namespace hw;
using hw::test::MomentLog;
using hw::test::record;
using hw::test::Recorder;

namespace {
constexpr float kDt = 1.0f / 60;

struct Flags : Behaviour {
  bool isItemUsed = false;
};
}  // namespace

TEST(Destruction, TakesEffectAtTheEndOfTheFrameAndRefsThenReadAbsent) {
  World w;
  MomentLog log;
  SceneObject& victim = w.createObject("Victim");
  Flags& flags = victim.addComponent<Flags>();
  Recorder& later = record(victim, log, "Victim");
  Ref<SceneObject> objRef(victim);
  Ref<Flags> flagRef(flags);

  SceneObject& killer = w.createObject("Killer");
  Recorder& k = record(killer, log, "Killer");
  k.onUpdate = [&](Recorder&) {
    if (w.time().frameCount != 1) return;
    flags.isItemUsed = true;
    w.destroy(victim);
    // Until the end of the frame it is still there and findable.
    EXPECT_TRUE(objRef);
    EXPECT_EQ(w.find("Victim"), &victim);
  };
  // Killer runs after Victim in creation order, so move the victim's recorder later.
  SceneObject& after = w.createObject("After");
  Recorder& a = record(after, log, "After");
  a.onUpdate = [&](Recorder&) {
    if (w.time().frameCount == 1) {
      EXPECT_EQ(w.find("Victim"), &victim);
    }
  };

  w.frame(kDt);
  w.frame(kDt);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(flagRef);
  EXPECT_EQ(w.find("Victim"), nullptr);
  // Plain fields stay readable through last(); everything else fails.
  EXPECT_TRUE(flagRef.last().isItemUsed);
  EXPECT_EQ(objRef.last().name(), "Victim");
  EXPECT_THROW(objRef->name(), MissingReferenceError);
  EXPECT_THROW(objRef.last().placement(), MissingReferenceError);
  EXPECT_THROW(flagRef.last().object(), MissingReferenceError);
  // Absent and destroyed references compare equal.
  EXPECT_TRUE(objRef == Ref<SceneObject>());
  EXPECT_TRUE(flagRef == nullptr);
  EXPECT_TRUE(log.has("Victim.destroy@1"));
  int updatesBefore = later.updates;
  w.frame(kDt);
  EXPECT_EQ(later.updates, updatesBefore);
}

TEST(Destruction, ChildrenGoWithTheirParentUnlessMovedAwayFirst) {
  World w;
  SceneObject& parent = w.createObject("Parent");
  SceneObject& stays = w.createObject("Stays");
  SceneObject& goes = w.createObject("Goes");
  stays.placement().setParent(&parent.placement());
  goes.placement().setParent(&parent.placement());
  w.destroy(parent);
  stays.placement().setParent(nullptr);  // re-parented in the same frame: survives
  w.frame(kDt);
  EXPECT_TRUE(Ref<SceneObject>(stays.shared_from_this()));
  EXPECT_EQ(w.find("Goes"), nullptr);
  EXPECT_EQ(w.find("Stays"), &stays);
}

TEST(Destruction, DelayedDestroyAndDestroyedComponents) {
  World w;
  SceneObject& o = w.createObject("O");
  Flags& f = o.addComponent<Flags>();
  Ref<Flags> ref(f);
  w.destroy(o, 0.5f);
  w.destroy(f);
  w.frame(kDt);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(o.alive());
  EXPECT_FALSE(o.getComponent<Flags>());
  for (int i = 0; i < 28; ++i) w.frame(kDt);
  EXPECT_TRUE(o.alive());
  w.frame(kDt);  // the 30th frame runs at 0.5 s: gone at its end
  EXPECT_EQ(w.find("O"), nullptr);
}

TEST(Destruction, SelfDestroyFinishesTheRunningMoment) {
  World w;
  MomentLog log;
  SceneObject& o = w.createObject("O");
  Recorder& r = record(o, log, "R");
  bool finished = false;
  r.onUpdate = [&](Recorder& self) {
    w.destroy(self);
    self.setEnabled(false);
    finished = true;
  };
  w.frame(kDt);
  EXPECT_TRUE(finished);
}

TEST(Destruction, KeptObjectsSurviveAndMarkingADoomedObjectDoesNotSaveIt) {
  World w;
  SceneObject& kept = w.createObject("Kept");
  kept.keepAcrossLoads();
  SceneObject& doomed = w.createObject("Doomed");
  w.destroy(doomed);
  doomed.keepAcrossLoads();
  EXPECT_TRUE(kept.kept());
  EXPECT_FALSE(doomed.kept());
}

namespace {
// Asks for its own object's (or component's) delayed destruction in frame 2's every-frame
// step and notes when it goes.
struct DelayedVictim : Behaviour {
  float delay = 0;
  bool componentOnly = false;
  uint64_t destroyedFrame = 0;
  double destroyedTime = -1;
  void update() override {
    if (world().time().frameCount != 2) return;
    if (componentOnly)
      world().destroy(*this, delay);
    else
      world().destroy(object(), delay);
  }
  void onDestroy() override {
    destroyedFrame = world().time().frameCount;
    destroyedTime = world().time().time;
  }
};
}  // namespace

// Quarter-second frames: frame k runs at (k + 1) / 4 s, every sum exact. A delay that ends
// on a frame's clock destroys at the end of that frame; the object is found during it and
// gone from the next.
TEST(Destruction, ADelayEndingExactlyOnAFramesClockDestroysAtThatFramesEnd) {
  struct Case {
    float delay;
    bool componentOnly;
    uint64_t frame;  // asked for in frame 2 (0.75 s)
    double time;
  };
  const Case cases[] = {
      {0.25f, false, 3, 1.0}, {0.5f, false, 4, 1.25}, {1.0f, false, 6, 1.75},
      {0.3f, false, 4, 1.25}, {0.1f, false, 3, 1.0},  {0, false, 2, 0.75},
      {-1, false, 2, 0.75},   {0.5f, true, 4, 1.25},  {0.25f, true, 3, 1.0},
  };
  for (const Case& c : cases) {
    World w;
    SceneObject& o = w.createObject("Victim");
    DelayedVictim& v = o.addComponent<DelayedVictim>();
    v.delay = c.delay;
    v.componentOnly = c.componentOnly;
    Ref<DelayedVictim> ref(v);
    std::vector<uint64_t> seen;  // frames whose every-frame step (after the victim's) found it
    w.createObject("Watcher").addComponent<Recorder>().onUpdate = [&](Recorder&) {
      if (c.componentOnly ? static_cast<bool>(w.findFirst<DelayedVictim>()) : w.find("Victim") != nullptr)
        seen.push_back(w.time().frameCount);
    };
    for (int i = 0; i < 10; ++i) w.frame(0.25f);
    std::string name = std::string(c.componentOnly ? "component" : "object") + ", delay " + std::to_string(c.delay);
    EXPECT_FALSE(ref) << name;
    EXPECT_EQ(ref.last().destroyedFrame, c.frame) << name;
    EXPECT_EQ(ref.last().destroyedTime, c.time) << name;
    std::vector<uint64_t> expected;
    for (uint64_t f = 0; f <= c.frame; ++f) expected.push_back(f);
    EXPECT_EQ(seen, expected) << name;
    EXPECT_EQ(o.alive(), c.componentOnly) << name;
  }
}
