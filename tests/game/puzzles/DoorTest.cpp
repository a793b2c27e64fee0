// Doors and drawers: the locked door's message and its timing, operating an unlocked door,
// the collider that follows the door, the simple toggle and the sounds played from events.
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/puzzles/InspectItem.h"
#include "game/puzzles/InspectItems.h"
#include "game/puzzles/PlayAudio.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// The locked bedroom door with its lock, placed as in the house, the closet's plain door
// further off, the key on the floor out of the way, and the player a step from the
// bedroom door.
class Doors : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene.floor();
    scene.player({5.2f, 0, 0.6f});
    scene.controls();
    scene.door("BedroomDoor", {8, 0, 0}, {.locked = true, .lock = true});
    scene.door("ClosetDoor", {-8, 0, 16}, {.plain = true});
    // The key makes its lock a place of use, which the probe can rest on.
    scene.inspectable("Key", {0, 0.1f, -6}, {.placeOfUse = "BedroomDoor/Hinge/Lock"});
    start();
  }

  InspectItems& door() { return on<InspectItems>("BedroomDoor"); }
  bool doorOpenParameter() { return on<Animator>("BedroomDoor").getBool("isDoorOpen"); }
  bool messageShown() { return on<Animator>("HUD/DoorPanel").getBool("isMessagePop"); }
  bool passable() { return on<Collider>("BedroomDoor/Hinge/Panel").isTrigger; }
  // A step from the bedroom door, facing it.
  void atDoor(const std::string& lookAtPath = "BedroomDoor/Hinge/Panel") {
    standAt({5.2f, 0, 0.6f});
    lookAt(lookAtPath);
  }
  // A marker the door deactivates whenever it is operated unlocked.
  SceneObject& markDoor() {
    SceneObject& marker = world.createObject("Marker");
    door().gObjects.emplace_back(marker);
    return marker;
  }
  // Taps inspect and runs until the locked door has seen the try; the time of that frame.
  double tryTheDoor() {
    door().isAttemptToOpenDoor = false;
    input().tap(std::string("InspectButton"));
    EXPECT_TRUE(driver.until([&] { return door().isAttemptToOpenDoor; }, 5));
    return world.time().time;
  }
  void runUntil(double time) {
    while (world.time().time + kFrame / 2 < time) driver.frames(1);
  }
};

TEST_F(Doors, ALockedDoorShowsItsTextForTwoSecondsAndDoesNotMove) {
  SceneObject& marker = markDoor();
  atDoor();
  const double tried = tryTheDoor();
  EXPECT_EQ(on<Text>("HUD/DoorPanel/DoorInfoText").text, "The door is locked.");
  EXPECT_TRUE(messageShown());
  EXPECT_FALSE(first<InspectButton>().isInspectButtonPressed);
  // The door consumes the press itself, whoever calls it.
  first<InspectButton>().isInspectButtonPressed = true;
  door().OpenClose();
  EXPECT_FALSE(first<InspectButton>().isInspectButtonPressed);
  EXPECT_FALSE(door().isOn);
  EXPECT_FALSE(doorOpenParameter());
  EXPECT_FALSE(passable());
  EXPECT_TRUE(marker.activeSelf());
  // A second try a second later does not extend the first message.
  runUntil(tried + 1);
  tryTheDoor();
  runUntil(tried + 2 - kFrame);
  EXPECT_TRUE(messageShown());
  runUntil(tried + 2 + kFrame);
  EXPECT_FALSE(messageShown()) << "the first wait to end hides the panel";
  EXPECT_TRUE(marker.activeSelf());
}

TEST_F(Doors, AnUnlockedDoorOperatedWhileTheProbeIsElsewhereStaysButHidesItsObjects) {
  door().isLocked = false;
  struct Case {
    const char* what;
    const char* lookAt;
  };
  for (Case c : {Case{"probe on the lock", "BedroomDoor/Hinge/Lock"}, Case{"probe on nothing", nullptr}}) {
    SCOPED_TRACE(c.what);
    SceneObject& marker = markDoor();
    if (c.lookAt)
      atDoor(c.lookAt);
    else
      lookAt(Vector3(-8, 3.4f, 0.6f));  // away from the door, at nothing within reach
    ASSERT_EQ(first<ObjectTrigger>().isTrigger, c.lookAt != nullptr);
    door().OpenClose();  // as a call bound elsewhere would
    EXPECT_FALSE(door().isOn);
    EXPECT_FALSE(doorOpenParameter());
    EXPECT_FALSE(marker.activeSelf());
  }
}

TEST_F(Doors, AnOpenDoorLetsThePlayerThroughAndClosingMakesItSolid) {
  door().isLocked = false;
  atDoor();
  ASSERT_TRUE(driver.tap("InspectButton"));
  EXPECT_TRUE(door().isOn);
  EXPECT_TRUE(doorOpenParameter());
  EXPECT_TRUE(passable());
  driver.frames(70);       // the swing
  standAt({7, 0, -0.5f});  // in the doorway, within reach of the swung panel
  lookAt("BedroomDoor/Hinge/Panel");
  ASSERT_EQ(first<ObjectTrigger>().triggerObject, &object("BedroomDoor/Hinge/Panel"));
  ASSERT_TRUE(driver.tap("InspectButton"));
  EXPECT_FALSE(door().isOn);
  EXPECT_FALSE(doorOpenParameter());
  EXPECT_FALSE(passable());
  // Both sounds at the door, with its settings.
  std::vector<SoundRecord> opened = sounds("door_open"), closed = sounds("door_close");
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(closed.size(), 1u);
  for (const SoundRecord& r : {opened[0], closed[0]}) {
    SCOPED_TRACE(r.clip);
    EXPECT_EQ(r.source, "BedroomDoor/Speaker");
    EXPECT_TRUE(r.oneShot);
    EXPECT_NEAR(r.volume, 0.8f, 1e-6f);
    EXPECT_TRUE(Vector3::approximatelyEqual(r.position, object("BedroomDoor").placement().position()));
  }
}

TEST_F(Doors, TheSimpleToggleNeedsTheProbeOnSomething) {
  // The closet door has no lock: give it the simple toggle.
  SceneObject& closet = object("ClosetDoor");
  InspectItem& toggle = closet.addComponent<InspectItem>();
  toggle.AssetAnimator = closet.getComponent<Animator>();
  toggle.asset = Ref<SceneObject>(object("ClosetDoor/Hinge/Panel"));
  Collider& panelCollider = on<Collider>("ClosetDoor/Hinge/Panel");
  auto state = [&] {
    return std::vector<bool>{toggle.isOn, closet.getComponent<Animator>()->getBool("isDoorOpen"),
                             panelCollider.isTrigger};
  };
  lookAt(Vector3(-8, 3.4f, 0.6f));  // nothing within reach
  toggle.DoorOpenClose();
  EXPECT_EQ(state(), std::vector<bool>(3, false));
  atDoor();  // any target will do
  toggle.DoorOpenClose();
  EXPECT_EQ(state(), std::vector<bool>(3, true));
  toggle.DoorOpenClose();
  EXPECT_EQ(state(), std::vector<bool>(3, false));
}

TEST_F(Doors, DoorSoundsFromAnimationEventsPlayTheSourcesOwnClip) {
  SceneObject& speaker = world.createObject("Door Speaker");
  AudioSource& source = speaker.addComponent<AudioSource>();
  source.playOnAwake = false;
  PlayAudio& audio = speaker.addComponent<PlayAudio>();
  audio.soundSource = Ref<AudioSource>(source);
  audio.doorOpen = door().audioClip;
  audio.doorClose = door().audioClip2;
  driver.frames(1);
  struct Case {
    void (PlayAudio::*call)();
    const char* clip;
  };
  for (Case c : {Case{&PlayAudio::DoorOpen, "door_open"}, Case{&PlayAudio::DoorClose, "door_close"}}) {
    SCOPED_TRACE(c.clip);
    (audio.*c.call)();
    driver.frames(1);
    std::vector<SoundRecord> played = sounds(c.clip);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FALSE(played[0].oneShot) << "the source's own clip, started from the beginning";
    EXPECT_NE(source.clip->path.find(c.clip), std::string::npos);
  }
}

}  // namespace
}  // namespace hw
