// References: lookups that find nothing, writes through dead references, and the graves
// that keep destroyed objects readable while referenced and free them afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/World.h"
#include "tests/core/TempDir.h"

using namespace hw;

namespace {
constexpr float kDt = 1.0f / 60;

// Counts its live instances and says when it is freed.
struct Flags : Behaviour {
  // Shared by the instances of every world in the process, so a test that counts them sets it to
  // zero first.
  static inline int live = 0;
  bool isItemUsed = false;
  // Optional; the bool it points to must still exist when the component is freed, since the
  // destructor writes through it.
  bool* freed = nullptr;
  // Lets a component refer to another object, to test what such a reference keeps in memory.
  Ref<SceneObject> held;
  Flags() { ++live; }
  ~Flags() override {
    --live;
    if (freed) *freed = true;
  }
};

// Runs `step` every frame; `reached` tells whether the last step ran to its end.
struct Stepper : Behaviour {
  std::function<void(World&)> step;
  bool reached = false;
  int steps = 0;
  void update() override {
    ++steps;
    // Cleared before the step and set after it, so an exception thrown by `step` leaves it false.
    // `steps` is raised earlier and therefore counts failed runs too.
    reached = false;
    step(world());
    reached = true;
  }
};

// Captures diagnostics for one scope, starting and ending with no lines. Declared ahead of the
// World in the tests, it is destroyed after it, so lines written while the world is torn down are
// dropped as well.
struct Diagnostics {
  Diagnostics() {
    diagnostics().clear();
    diagnostics().capture(true);
  }
  ~Diagnostics() {
    diagnostics().capture(false);
    diagnostics().clear();
  }
  const std::vector<std::string>& lines() const { return diagnostics().lines(); }
};

// Both texts must occur in the same line; finding them in two different lines does not count.
bool mentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  for (const std::string& l : lines)
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  return false;
}
}  // namespace

// Runs each lookup twice, with the object there and without it. The first run proves that the step
// itself works, so a failure in the second comes from the missing object. A lookup that finds
// nothing hands back an unset reference, and using that throws inside the step.
TEST(References, LookupsOfAMissingObjectFailOnlyTheStepThatUsesThem) {
  struct Case {
    const char* what;
    std::function<void(World&)> use;
  };
  const Case cases[] = {
      {"find", [](World& w) { w.find("Search_")->setActive(true); }},
      {"findWithTag", [](World& w) { w.findWithTag("Joystick")->setActive(true); }},
      {"findPath", [](World& w) { w.findPath("Room/Search_")->setActive(true); }},
      {"find, then its placement",
       [](World& w) {
         w.find("Search_").placement()->setPosition({0, 1, 0});
       }},
      {"findWithTag, then its placement", [](World& w) { (void)w.findWithTag("Joystick").placement()->position(); }},
      {"findPath, then its placement", [](World& w) { (void)w.findPath("Room/Search_").placement()->position(); }},
  };
  for (const Case& c : cases)
    for (bool present : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (present ? " (present)" : " (missing)"));
      Diagnostics d;
      World w;
      // Made in both runs, so findPath fails on the last part of its path and not on the room.
      SceneObject& room = w.createObject("Room");
      if (present) {
        // One object answers all three lookups: by name, by tag and by path under the room.
        SceneObject& point = w.createObject("Search_");
        point.setTag("Joystick");
        point.placement().setParent(&room.placement());
      }
      Stepper& user = w.createObject("Inspector").addComponent<Stepper>();
      user.step = c.use;
      Stepper& later = w.createObject("Later").addComponent<Stepper>();
      // Has to be set even though it does nothing: calling an empty std::function throws, and that
      // would look like a failed step.
      later.step = [](World&) {};
      // The second frame shows that a failed step is tried again and that its message is not
      // repeated.
      w.frame(kDt);
      w.frame(kDt);
      EXPECT_EQ(user.reached, present);
      EXPECT_EQ(user.steps, 2) << "a failed step does not stop the next frame's";
      EXPECT_TRUE(later.reached) << "the rest of the frame runs";
      if (present) {
        EXPECT_TRUE(d.lines().empty());
      } else {
        ASSERT_EQ(d.lines().size(), 1u) << "noted once, not every frame";
        EXPECT_TRUE(mentions(d.lines(), "[Inspector]", "update failed: reference is not set")) << d.lines()[0];
      }
    }
}

// The three references point at one key, at its component, itself and its placement. Each use must
// work while the key lives and fail the step once it is gone, even a plain read; last() is the way
// to read what is left.
TEST(References, WritesAndOperationsThroughADestroyedTargetFailTheStep) {
  struct Targets {
    Ref<Flags> flags;
    Ref<SceneObject> object;
    Ref<Placement> placement;
  };
  struct Case {
    const char* what;
    std::function<void(Targets&)> use;
  };
  const Case cases[] = {
      {"a field write", [](Targets& t) { t.flags->isItemUsed = true; }},
      {"a field read without last()", [](Targets& t) { (void)t.flags->isItemUsed; }},
      {"an engine operation", [](Targets& t) { t.flags->setEnabled(true); }},
      {"an object operation", [](Targets& t) { t.object->setActive(true); }},
      {"a placement write",
       [](Targets& t) {
         t.placement->setPosition({1, 0, 0});
       }},
      {"the placement of an object",
       [](Targets& t) {
         t.object.placement()->setPosition({1, 0, 0});
       }},
      {"a dereference", [](Targets& t) { (void)*t.flags; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Diagnostics d;
    World w;
    SceneObject& key = w.createObject("Key");
    Flags& flags = key.addComponent<Flags>();
    Targets t{flags, key, key.placement()};
    Stepper& user = w.createObject("User").addComponent<Stepper>();
    // Captures `c` and `t` by reference; both live until the end of this loop pass, after the last
    // frame.
    user.step = [&](World&) { c.use(t); };
    w.frame(kDt);
    ASSERT_TRUE(user.reached) << "fine while the key is there";
    w.destroy(key);
    w.frame(kDt);              // the step still sees the key; it goes at the end of this frame
    // The frame before may have set this to true through the reference, so it is cleared to make a
    // later write visible.
    flags.isItemUsed = false;  // still in memory: the Refs hold it
    w.frame(kDt);
    EXPECT_FALSE(user.reached);
    EXPECT_FALSE(t.flags.last().isItemUsed) << "nothing was written";
    EXPECT_TRUE(mentions(d.lines(), "[User]", "has been destroyed but is still used"));
  }
}

// Keeps a single kind of reference to a destroyed key and checks that it alone holds the memory,
// then drops it and expects the memory back at the end of the next frame. A reference to the
// object or to its placement keeps the component too, which is why `freed` stays false in every
// case.
TEST(References, ADestroyedTargetStaysReadableWhileReferencedAndIsFreedOnceNot) {
  enum class Kind { Component, Object, Placement };
  struct Case {
    const char* what;
    Kind kind;
    bool componentAlone;  // destroy only the component, not its object
  };
  for (Case c : {Case{"a component of a destroyed object", Kind::Component, false},
                 Case{"a component destroyed on its own", Kind::Component, true},
                 Case{"the destroyed object", Kind::Object, false}, Case{"its placement", Kind::Placement, false}}) {
    SCOPED_TRACE(c.what);
    World w;
    bool freed = false;
    SceneObject& key = w.createObject("Key");
    Flags& flags = key.addComponent<Flags>();
    flags.freed = &freed;
    // Behaviours keep copies of what they found: the copies are what holds the key.
    Ref<Flags> flagRef;
    Ref<SceneObject> objectRef;
    Ref<Placement> placementRef;
    {
      // These originals go at the closing brace, so the copies must count as references in their
      // own right.
      Ref<Flags> found(flags);
      Ref<SceneObject> object(key);
      Ref<Placement> placement(key.placement());
      flagRef = found;
      objectRef = object;
      placementRef = placement;
    }
    flags.isItemUsed = true;
    if (c.componentAlone)
      w.destroy(flags);
    else
      w.destroy(key);
    // Drops the other two kinds, leaving just the reference under test.
    if (c.kind != Kind::Component) flagRef.reset();
    if (c.kind != Kind::Object) objectRef.reset();
    if (c.kind != Kind::Placement) placementRef.reset();
    // One frame carries out the destruction; the further two would free the grave if the remaining
    // reference were not counted.
    for (int i = 0; i < 3; ++i) w.frame(kDt);

    EXPECT_FALSE(freed);
    EXPECT_EQ(w.graveCount(), 1u);
    if (c.kind == Kind::Component) {
      // The reference tests false although its target is still in memory: a true result means
      // alive, not merely readable.
      EXPECT_FALSE(flagRef);
      EXPECT_TRUE(flagRef.last().isItemUsed) << "a used key's flag stays readable";
    }
    if (c.kind == Kind::Object) {
      EXPECT_EQ(objectRef.last().name(), "Key");
    }
    if (c.kind == Kind::Placement) {
      EXPECT_FALSE(placementRef);
    }

    // Two of these are unset already; resetting them again changes nothing.
    flagRef.reset();
    objectRef.reset();
    placementRef.reset();
    EXPECT_FALSE(freed) << "freed at the end of a frame, not at once";
    w.frame(kDt);
    EXPECT_TRUE(freed);
    EXPECT_EQ(w.graveCount(), 0u);
  }
}

TEST(References, ChildrenAndWhatADestroyedObjectReferencesAreFreedWithIt) {
  World w;
  bool parentFreed = false, childFreed = false, heldFreed = false;
  SceneObject& held = w.createObject("Held");  // older than the object that refers to it
  SceneObject& parent = w.createObject("Parent");
  SceneObject& child = w.createObject("Child");
  child.placement().setParent(&parent.placement());
  parent.addComponent<Flags>().freed = &parentFreed;
  Flags& childFlags = child.addComponent<Flags>();
  childFlags.freed = &childFreed;
  held.addComponent<Flags>().freed = &heldFreed;
  // The parent refers to an object destroyed with it; only the parent's reference holds it.
  parent.getComponent<Flags>()->held = Ref<SceneObject>(held);
  // Points into the child only. The parent must still be freed, so a reference to a child does not
  // hold the object above it.
  Ref<Flags> toChild(childFlags);
  // Takes the child along, so three objects are destroyed in this frame and one grave, the
  // child's, is left.
  w.destroy(parent);
  w.destroy(held);
  // `held` loses its last reference when the parent is freed, so one pass over the graves in
  // creation order would reach it too early and leave it for the next frame.
  w.frame(kDt);
  EXPECT_TRUE(parentFreed);
  EXPECT_TRUE(heldFreed) << "freed in the same frame as the object that referred to it";
  EXPECT_FALSE(childFreed) << "a Ref to the child's component keeps the child";
  EXPECT_EQ(w.graveCount(), 1u);
  toChild.reset();
  w.frame(kDt);
  EXPECT_TRUE(childFreed);
  EXPECT_EQ(w.graveCount(), 0u);
}

// Replaces a batch of 40 objects every frame and checks that memory settles instead of growing
// with the number of frames.
TEST(References, CreatingAndDestroyingObjectsEveryFrameKeepsTheGravesBounded) {
  World w;
  Flags::live = 0;
  SceneObject& player = w.createObject("Player");
  Stepper& spawner = w.createObject("Spawner").addComponent<Stepper>();
  std::vector<Ref<SceneObject>> spawned;
  Ref<Flags> lastShot;  // keeps one destroyed shot of the previous batch readable
  spawner.step = [&](World& world) {
    // Must come before the destroy loop, while the shot is still alive to be asked for its
    // component. Assigning also lets go of the previous batch's shot, so its grave can be freed.
    if (!spawned.empty()) lastShot = spawned.back()->getComponent<Flags>();
    for (auto& o : spawned) world.destroy(*o);
    spawned.clear();
    for (int i = 0; i < 20; ++i) {
      SceneObject& o = world.createObject("Shot");
      Flags& f = o.addComponent<Flags>();
      f.held = Ref<SceneObject>(player);  // a reference out of the batch holds nothing back
      o.addComponent<Flags>();
      SceneObject& trail = world.createObject("Trail");
      trail.addComponent<Flags>();
      trail.placement().setParent(&o.placement());
      // Destroys the first of shot 0's two flags and leaves the shot alive, so graves of single
      // components are covered as well.
      if (i == 0) world.destroy(f);  // a component destroyed on its own
      spawned.emplace_back(o);
    }
  };
  size_t most = 0;
  for (int frame = 0; frame < 300; ++frame) {
    w.frame(kDt);
    // Takes the peak over all frames, since a look at the end alone would miss a pile that was
    // cleared late.
    most = std::max(most, w.graveCount());
  }
  EXPECT_EQ(most, 1u) << "only the shot lastShot refers to";
  EXPECT_TRUE(lastShot.last().held);
  EXPECT_EQ(w.objects().size(), 2u + 40u);
  // The live batch: 20 shots with two flags (one destroyed), 20 trails; and lastShot's two.
  EXPECT_EQ(Flags::live, 39 + 20 + 2);
  // Shot 0's flag pointed at the player too, but it has been freed, which leaves 19 from the live
  // batch and one from lastShot.
  EXPECT_EQ(player.refCount(), 19u + 1u) << "the live batch and lastShot still point at the player";
}

// Leaving a scene frees its graves even while references to them exist. Such references then read
// as absent, and last() throws, unlike for a grave within a running scene.
TEST(References, ARefThatOutlivesItsSceneOrWorldReadsAbsent) {
  std::string dir = hw::test::tempDir("refs");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir + "/next.json") << R"({"name": "Next", "objects": [{"name": "Hall"}]})";
  // Declared outside the block so that it is still there after the world has been destroyed.
  Ref<SceneObject> outlived;
  {
    World w;
    SceneObject& menu = w.createObject("Menu");
    Flags& kept = w.createObject("Kept").addComponent<Flags>();
    // Survives the load, so its `held` can be inspected afterwards while the menu it refers to is
    // gone.
    kept.object().keepAcrossLoads();
    kept.held = Ref<SceneObject>(menu);
    Ref<Placement> place = Ref<SceneObject>(menu).placement();
    Ref<SceneObject> destroyedEarlier(w.createObject("Gone"));
    w.destroy(*destroyedEarlier);
    w.frame(kDt);
    // Makes sure there is a grave to free, without which the zero after the load would prove
    // nothing.
    ASSERT_EQ(w.graveCount(), 1u);

    w.loadSceneNow(dir + "/next.json");
    EXPECT_EQ(w.graveCount(), 0u) << "leaving the scene frees every grave";
    for (const Ref<SceneObject>* r : {&kept.held, &destroyedEarlier}) {
      EXPECT_FALSE(*r);
      EXPECT_TRUE(*r == nullptr);
      EXPECT_THROW((void)r->last(), MissingReferenceError);
      EXPECT_THROW((void)(*r)->name(), MissingReferenceError);
    }
    EXPECT_FALSE(place);
    // Asking an absent reference for its placement gives another absent reference and does not
    // throw; the failure waits until that one is used.
    EXPECT_FALSE(Ref<SceneObject>(kept.held).placement());
    outlived = w.find("Hall");
    ASSERT_TRUE(outlived);
  }
  EXPECT_FALSE(outlived);
  EXPECT_THROW((void)outlived.last(), MissingReferenceError);
  // Letting go must work with the world already gone.
  outlived.reset();
}
