/*
 * Checks which contact moments reach the two sides of a contact, how often and in which order. The
 * Triggers fixture sets up a trigger box without a body and a ContactLog on it; a test adds a
 * capsule, bodies or plain boxes, runs frames and compares the log with the expected lines. The
 * later tests look at order within a frame: a newly activated volume must run its starts, and a
 * volume whose trigger flag flips must end its old contact, before a new contact is delivered. The
 * click test reaches that point through the input and interface systems.
 */
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectPlacement.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace hw::test {
namespace {

class Triggers : public PhysicsTest {
 protected:
  SceneObject* volume = nullptr;
  ContactLog* volumeLog = nullptr;
  void SetUp() override {
    // The volume spans x -2 to 2, y 0 to 2 and z 8 to 12.
    volume = &box("Volume", {0, 1, 10}, {4, 2, 4}, true);
    volumeLog = &volume->addComponent<ContactLog>();
  }
  // Frames until the log changes; "stay" lines compress to one "stay*" line per run.
  static std::vector<std::string> runs(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines) {
      std::string s = l.rfind("stay", 0) == 0 ? l + "*" : l;
      // A line is dropped only if it is a starred copy of the last one kept. So "enter A", "stay
      // A", "stay A", "exit A" becomes "enter A", "stay A*", "exit A", while a second "enter A" in
      // a row would remain and fail the comparison.
      if (out.empty() || out.back() != s || s.back() != '*') out.push_back(s);
    }
    return out;
  }
  SceneObject& kinematicBox(const std::string& name, Vector3 at) {
    SceneObject& o = box(name, at, {1, 1, 1});
    // The body is what lets the box raise trigger moments with a volume that has none; being
    // kinematic, it stays where the test puts it instead of falling.
    o.addComponent<RigidBody>().isKinematic = true;
    return o;
  }
};

TEST_F(Triggers, CapsuleWalkingThroughAVolumeEntersStaysAndExitsOnceEach) {
  floor();
  SceneObject& player = world.createObject("Player");
  player.setTag("Player");
  player.placement().setPosition({0, 1.01f, 0});
  // The player gets no RigidBody: the capsule alone is enough for the pair to raise moments,
  // unlike two plain colliders.
  auto& capsule = player.addComponent<CharacterCapsule>();
  auto& playerLog = player.addComponent<ContactLog>();
  int stays = 0;
  for (int i = 0; i < 120; ++i) {
    // That is 0.2 units per frame, so 120 frames carry the player from z = 0 to 24, well past the
    // volume's far side at 12.
    capsule.move({0, 0, 12 * kStep});
    world.frame(kStep);
    stays = volumeLog->count("stay Player");
  }
  EXPECT_EQ(runs(volumeLog->lines), (std::vector<std::string>{"enter Player", "stay Player*", "exit Player"}));
  EXPECT_EQ(runs(playerLog.lines), (std::vector<std::string>{"enter Volume", "stay Volume*", "exit Volume"}));
  // Crossing 4 + 1 units (volume plus capsule) at 12 units/s takes about 25 steps.
  EXPECT_NEAR(stays, 24, 2);
}

TEST_F(Triggers, AnObjectDestroyedInsideStaysForItsFrameThenLeaves) {
  SceneObject& prop = kinematicBox("Prop", {0, 1, 10});
  prop.setTag("Prop");
  std::vector<std::string> exitTags;
  struct TagOnExit : Behaviour {
    std::vector<std::string>* tags;
    void onTriggerExit(Collider& o) override { tags->push_back(o.object().tag()); }
  };
  volume->addComponent<TagOnExit>().tags = &exitTags;
  // The first frame gives the enter, the second the first stay.
  frames(2);
  EXPECT_EQ(volumeLog->lines, (std::vector<std::string>{"enter Prop", "stay Prop"}));
  world.destroy(prop);
  frames(1);
  // Still there for this frame's step; the exit comes with its destruction, while the
  // leaving collider can still be read.
  EXPECT_EQ(volumeLog->lines, (std::vector<std::string>{"enter Prop", "stay Prop", "stay Prop", "exit Prop"}));
  EXPECT_EQ(exitTags, (std::vector<std::string>{"Prop"}));
  // Once the exit is out, later frames must not repeat it or add another stay.
  frames(3);
  EXPECT_EQ(volumeLog->lines.size(), 4u);
}

TEST_F(Triggers, DisablingACollidersInsideSendsExitToBothAndEnablingSendsEnter) {
  SceneObject& prop = kinematicBox("Prop", {0, 1, 10});
  auto& propLog = prop.addComponent<ContactLog>();
  frames(2);
  prop.getComponent<BoxCollider>()->setEnabled(false);
  // The exit comes once; the second frame with the collider off must add nothing.
  frames(2);
  EXPECT_EQ(volumeLog->lines, (std::vector<std::string>{"enter Prop", "stay Prop", "exit Prop"}));
  EXPECT_EQ(propLog.lines, (std::vector<std::string>{"enter Volume", "stay Volume", "exit Volume"}));
  prop.getComponent<BoxCollider>()->setEnabled(true);
  frames(1);
  EXPECT_EQ(volumeLog->lines.back(), "enter Prop");
  // The volume itself switched off and on within one frame still gives exit, then enter.
  volume->getComponent<BoxCollider>()->setEnabled(false);
  volume->getComponent<BoxCollider>()->setEnabled(true);
  frames(1);
  EXPECT_EQ(propLog.lines.size(), 6u);
  EXPECT_EQ(propLog.lines[4], "exit Volume");
  EXPECT_EQ(propLog.lines[5], "enter Volume");
}

TEST_F(Triggers, StayKeepsComingWhileTheBodyInsideRests) {
  floor();
  SceneObject& ball = world.createObject("Ball");
  // The ball starts inside the volume, 0.1 above its resting height of 0.5 on the floor, so the
  // first frame already brings the enter.
  ball.placement().setPosition({0, 0.6f, 10});
  ball.addComponent<SphereCollider>().radius = 0.5f;
  ball.addComponent<RigidBody>();
  frames(600);  // ten seconds: long past the point where a body would fall asleep
  EXPECT_EQ(volumeLog->count("enter Ball"), 1);
  EXPECT_EQ(volumeLog->count("exit Ball"), 0);
  // One enter in the first frame and one stay in each of the other 599: a gap of a single frame
  // would show here.
  EXPECT_EQ(volumeLog->count("stay Ball"), 599);
  EXPECT_NEAR(ball.placement().position().y, 0.5f, 0.05f);
}

TEST_F(Triggers, TwoShapesOfOneColliderGiveOneEnterAndOneExit) {
  SceneObject& cart = world.createObject("Cart");
  cart.placement().setPosition({0, 1, 4});
  cart.addComponent<RigidBody>().isKinematic = true;
  // The boxes sit one unit ahead of and behind the cart's centre. The volume is 4 deep, so the
  // rear box enters while the front one is still inside; contacts kept per shape would give two
  // enters and two exits.
  cart.addComponent<MeshCollider>().setBoxes({{{0, 0, -1}, {1, 1, 1}, {}}, {{0, 0, 1}, {1, 1, 1}, {}}});
  for (int i = 0; i < 90; ++i) {
    cart.placement().translate({0, 0, 0.2f}, Space::World);
    world.frame(kStep);
  }
  EXPECT_EQ(runs(volumeLog->lines), (std::vector<std::string>{"enter Cart", "stay Cart*", "exit Cart"}));
}

TEST_F(Triggers, TwoCollidersOfOneBodyEachEnterOnce) {
  SceneObject& body = kinematicBox("Body", {0, 1, 10});
  SceneObject& arm = world.createObject("Arm");
  arm.placement().setParent(&body.placement());
  arm.placement().setLocalPosition({1, 0, 0});
  // The arm has no body of its own and moves with its parent's, yet it counts as a collider in its
  // own right and gets its own enter.
  arm.addComponent<BoxCollider>();
  frames(1);
  EXPECT_EQ(volumeLog->lines, (std::vector<std::string>{"enter Body", "enter Arm"}));
}

TEST_F(Triggers, APairWithoutABodyRaisesNothing) {
  // Both boxes overlap the volume, one solid and one a trigger, but none of the three has a
  // RigidBody.
  box("Crate", {0, 1, 10}, {1, 1, 1});
  box("Other volume", {0, 1, 11}, {1, 1, 1}, true);
  frames(5);
  EXPECT_TRUE(volumeLog->lines.empty());
  // Removing the body of an object inside turns it into a plain collider: it leaves.
  SceneObject& prop = kinematicBox("Prop", {0, 1, 10});
  frames(1);
  // Only the body goes; the box collider stays in place inside the volume. The comparison folds
  // the stays, so it does not depend on the exact frame in which the removal takes effect.
  world.destroy(*prop.getComponent<RigidBody>());
  frames(2);
  EXPECT_EQ(runs(volumeLog->lines), (std::vector<std::string>{"enter Prop", "stay Prop*", "exit Prop"}));
}

TEST_F(Triggers, VolumesHearFirstInCreationOrderThenOtherColliders) {
  SceneObject& second = box("Second", {0, 1, 10}, {4, 2, 4}, true);
  auto& secondLog = second.addComponent<ContactLog>();
  SceneObject& prop = kinematicBox("Prop", {0, 1, 10});
  std::vector<std::string> order;
  struct Tap : Behaviour {
    std::vector<std::string>* order;
    std::string name;
    // "Volume < Prop" means that Volume was told about Prop.
    void onTriggerEnter(Collider& o) override { order->push_back(name + " < " + o.object().name()); }
  };
  for (SceneObject* o : {volume, &second, &prop}) {
    auto& t = o->addComponent<Tap>();
    t.order = &order;
    t.name = o->name();
  }
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"Volume < Prop", "Second < Prop", "Prop < Volume", "Prop < Second"}));
  // The one line is Prop's. The two volumes fill the same space, but neither has a body, so they
  // say nothing about each other.
  EXPECT_EQ(secondLog.lines.size(), 1u);
}

TEST_F(Triggers, CollisionsEnterOncePerColliderAndReachKinematicBodies) {
  SceneObject& left = box("Left", {-0.5f, -0.5f, 0}, {1, 1, 4});
  SceneObject& right = box("Right", {0.5f, -0.5f, 0}, {1, 1, 4});
  right.addComponent<RigidBody>().isKinematic = true;
  auto& leftLog = left.addComponent<ContactLog>();
  auto& rightLog = right.addComponent<ContactLog>();
  // The plank spans x -0.75 to 0.75 and so lands across the seam at x = 0, on the static Left and
  // the kinematic Right at once. Its underside starts 1.9 above them, and 90 frames give it 1.5
  // seconds to come down.
  SceneObject& plank = box("Plank", {0, 2, 0}, {1.5f, 0.2f, 1});
  plank.addComponent<RigidBody>();
  auto& plankLog = plank.addComponent<ContactLog>();
  frames(90);
  EXPECT_EQ(leftLog.count("hit Plank"), 1);
  EXPECT_EQ(rightLog.count("hit Plank"), 1);
  EXPECT_EQ(plankLog.count("hit Left"), 1);
  EXPECT_EQ(plankLog.count("hit Right"), 1);
  world.destroy(plank);
  frames(2);
  // Destroying the plank must end the contact for the box it lay on, just as lifting it off would.
  EXPECT_EQ(leftLog.lines.back(), "part Plank");
}

}  // namespace
}  // namespace hw::test

namespace hw::test {
namespace {

// A volume activated during the every-frame step has started before its first contact, which
// comes in the next frame's physics step.
class StartFirst : public Behaviour {
 public:
  std::vector<std::string> lines;
  void start() override { lines.push_back("start"); }
  void onTriggerEnter(Collider& o) override { lines.push_back("enter " + o.object().name()); }
};

class Activator : public Behaviour {
 public:
  SceneObject* target = nullptr;
  void update() override {
    // Update runs after the frame's physics step, so the overlap this creates is not found until
    // the next frame.
    if (target && !target->activeSelf()) target->setActive(true);
  }
};

TEST_F(Triggers, AVolumeActivatedInAFrameStartsBeforeItsFirstContact) {
  SceneObject& late = box("Late Volume", {0, 1, -10}, {4, 2, 4}, true);
  late.setActive(false);
  StartFirst& log = late.addComponent<StartFirst>();
  kinematicBox("Crate", {0, 1, -10});
  world.frame(kStep);
  world.createObject("Activator").addComponent<Activator>().target = &late;
  world.frame(kStep);  // activated in this frame's every-frame step
  // Not even start has run yet; it waits for the next frame along with the contact.
  EXPECT_EQ(log.lines, std::vector<std::string>{});
  world.frame(kStep);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"start", "enter Crate"}));
}

}  // namespace
}  // namespace hw::test

namespace hw::test {
namespace {

// A volume's trigger flag flipped while a ball rests in or on it: the old contact ends for
// both sides before the new one begins, in the first frame after the change, and then the
// new kind of contact goes on.
TEST_F(Triggers, FlippingTheTriggerFlagUnderARestingBallEndsTheOldContactFirst) {
  struct Case {
    const char* name;
    bool startsTrigger;
    float ballY;
    // The first two hold what each side logs in the very frame after the flip; volumeLater holds
    // the volume's lines from the ten frames after that, folded by runs. It is empty for the solid
    // case because ContactLog records nothing for a lasting collision, and a stray "part" would
    // show up.
    std::vector<std::string> volumeFirst, ballFirst, volumeLater;
  };
  const Case cases[] = {
      {"trigger turned solid, ball resting inside",
       true,
       0.6f,
       {"exit Ball", "hit Ball"},
       {"exit Volume", "hit Volume"},
       {}},
      {"solid turned trigger, ball resting on top",
       false,
       2.6f,
       {"part Ball", "enter Ball"},
       {"part Volume", "enter Volume"},
       {"stay Ball*"}},
  };
  for (const Case& c : cases) {
    // Each case gets its own world so that no object or contact carries over from the one before;
    // the fixture's world is not stepped here.
    World w;
    auto make = [&](const char* name, Vector3 at, Vector3 size) -> SceneObject& {
      SceneObject& o = w.createObject(name);
      o.placement().setPosition(at);
      o.addComponent<BoxCollider>().size = size;
      return o;
    };
    make("Floor", {0, -0.5f, 0}, {100, 1, 100});
    // The local name hides the fixture's box method, which would build in the wrong world anyway;
    // make builds in w.
    SceneObject& box = make("Volume", {0, 1, 10}, {4, 2, 4});  // from the floor up to y = 2
    BoxCollider& collider = *box.getComponent<BoxCollider>();
    collider.isTrigger = c.startsTrigger;
    auto& boxLog = box.addComponent<ContactLog>();
    SceneObject& ball = w.createObject("Ball");
    // The ball settles 0.1 lower, at y = 0.5 on the floor inside the volume or at 2.5 on top of
    // the solid box.
    ball.placement().setPosition({0, c.ballY, 10});
    ball.addComponent<SphereCollider>().radius = 0.5f;
    ball.addComponent<RigidBody>();
    auto& ballLog = ball.addComponent<ContactLog>();
    for (int i = 0; i < 60; ++i) w.frame(kStep);  // settled
    // Drops the enter, hit and stay lines of the settling time, so that only the effect of the
    // flip is compared.
    boxLog.lines.clear();
    ballLog.lines.clear();

    collider.isTrigger = !c.startsTrigger;
    w.frame(kStep);
    EXPECT_EQ(boxLog.lines, c.volumeFirst) << c.name;
    EXPECT_EQ(ballLog.lines, c.ballFirst) << c.name;
    boxLog.lines.clear();
    for (int i = 0; i < 10; ++i) w.frame(kStep);
    EXPECT_EQ(runs(boxLog.lines), c.volumeLater) << c.name;
  }
}

// A button's click (in the interface step) activates a volume the player is standing in.
// The physics step of the same frame finds the overlap, and every start of the activated
// objects runs before the first trigger moment is delivered to any of them.
TEST_F(Triggers, AVolumeShownByAClickStartsEverythingBeforeItsFirstContact) {
  struct Reader : Behaviour {
    std::vector<std::string>* log;
    bool* ready;
    // The log pointer is used here without a check, so it must be set before the object first
    // becomes active in a frame.
    void start() override { log->push_back("reader start @" + std::to_string(world().time().frameCount)); }
    void onTriggerEnter(Collider& o) override {
      log->push_back("enter " + o.object().name() + (*ready ? " (ready)" : " (not ready)") + " @" +
                     std::to_string(world().time().frameCount));
    }
  };
  struct Setup : Behaviour {
    std::vector<std::string>* log;
    bool* ready;
    void start() override {
      log->push_back("setup start @" + std::to_string(world().time().frameCount));
      *ready = true;
    }
  };
  std::vector<std::string> log;
  bool ready = false;
  SceneObject& player = world.createObject("Player");
  player.setTag("Player");
  player.placement().setPosition({0, 1.01f, -10});
  player.addComponent<CharacterCapsule>();

  SceneObject& scare = box("Scare", {0, 1, -10}, {4, 2, 4}, true);
  // Inactive from the outset, so neither start runs before the click and there is time to set the
  // pointers below.
  scare.setActive(false);
  Reader& reader = scare.addComponent<Reader>();
  // The order matters: the reader starts while ready is still false. Its enter can say "(ready)"
  // only if the delivery waits for the start of Setup too.
  Setup& setup = scare.addComponent<Setup>();  // after the reader on the object
  reader.log = setup.log = &log;
  reader.ready = setup.ready = &ready;

  InputSystem& input = world.system<InputSystem>();
  input.setScreenSize(1920, 1080);
  SceneObject& canvas = world.createObject("Canvas");
  canvas.addComponent<Canvas>();
  SceneObject& reveal = world.createObject("Reveal");
  reveal.placement().setParent(&canvas.placement(), false);
  reveal.addComponent<RectPlacement>().sizeDelta = {200, 100};
  reveal.addComponent<Image>();
  // The interface step comes before the physics step, so unlike a volume activated from update,
  // this one gets its contact in the same frame.
  reveal.addComponent<Button>().onClick.addListener([&] {
    log.push_back("click @" + std::to_string(world.time().frameCount));
    scare.setActive(true);
  });

  world.frame(kStep);
  // The finger goes down at the middle of the 1920 x 1080 screen, over the button, and up at the
  // same place a frame later; the release makes the click.
  input.pressFinger(1, {960, 540});
  world.frame(kStep);
  input.releaseFinger(1, {960, 540});
  world.frame(kStep);  // frame 2: the click
  // The frame count is 0 during the first frame, so the third one run here logs as 2.
  EXPECT_EQ(log,
            (std::vector<std::string>{"click @2", "reader start @2", "setup start @2", "enter Player (ready) @2"}));
}

}  // namespace
}  // namespace hw::test
