// The world's answers to an object being held or used, polled from its flags every frame,
// also after the object itself is gone.
#include "engine/animation/Animator.h"
#include "game/interaction/ItemUseTrigger.h"
#include "game/interaction/MainDoorKey.h"
#include "game/interaction/ObjectRevealHide.h"
#include "game/interaction/RoomObjectsManager.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/interaction/WoodBreak.h"
#include "game/puzzles/InspectItems.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// Each test adds the watched items and the reaction it is about, configured as in the house,
// to the controls the items rely on; nobody plays, so there is no player.
class Reactions : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene.floor();
    scene.controls();
  }

  // Items lying on the floor: only their flags matter here.
  void items(std::initializer_list<const char*> names) {
    for (const char* name : names) scene.inspectable(name, {2.0f * itemCount_++, 0.1f, 6});
  }
  // A reaction on the "Reactions" object, its fields as a scene file writes them.
  template <class T>
  T& reaction(const std::string& fields) {
    if (!reactions_) reactions_ = &scene.object("Reactions");
    T& r = reactions_->addComponent<T>();
    scene.configure(r, fields);
    return r;
  }
  // The boarded cupboard: the plank the knife breaks and the doll behind it.
  SceneObject& cupboard() {
    SceneObject& c = scene.object("Cupboard", {-7.2f, 0, -5});
    scene.object("Plank", {0.5f, 2.2f, 0}, &c);
    scene.object("Doll", {0, 1, 0}, &c).setActive(false);
    return c;
  }

  Rotate3DObj& item(const std::string& name) { return on<Rotate3DObj>(name); }
  bool closetOpen() { return on<Animator>("ClosetDoor").getBool("isDoorOpen"); }

 private:
  SceneObject* reactions_ = nullptr;
  int itemCount_ = 0;
};

TEST_F(Reactions, WoodBreaksThreeTimesStartingSevenTenthsAfterTheUse) {
  items({"Knife"});
  scene.configure(
      cupboard().addComponent<WoodBreak>(),
      R"({"rotate3DObj": "Knife", "singleAudioSource": "SingleAudioSource", "clip": "sounds/wood_break.ogg"})");
  start();
  item("Knife").isItemUsed = true;
  driver.frames(1);
  const double seen = world.time().time;  // the first frame that saw the use
  driver.frames(5 * 60);
  std::vector<SoundRecord> played = sounds("wood_break");
  ASSERT_EQ(played.size(), 3u);
  EXPECT_GE(played[0].time - seen, 0.7 - 1e-6);
  EXPECT_LE(played[0].time - seen, 0.7 + kFrame + 1e-6);
  for (size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(played[i].oneShot);
    EXPECT_NEAR(played[i].pitch, 0.8f, 1e-6f);
    EXPECT_NEAR(played[i].volume, 0.5f, 1e-6f);
    EXPECT_TRUE(Vector3::approximatelyEqual(played[i].position, object("Cupboard").placement().position()));
    if (i > 0) {
      // The next wait starts in the frame after the previous play.
      double gap = played[i].time - played[i - 1].time;
      EXPECT_GE(gap, 0.7 + kFrame - 1e-6);
      EXPECT_LE(gap, 0.7 + 2 * kFrame + 1e-6);
    }
  }
}

TEST_F(Reactions, AUsedItemKeepsItsDoorUnlockedAfterItIsGone) {
  struct Case {
    const char* watcher;
    const char* item;
    const char* door;
  };
  items({"Key", "Knife"});
  scene.door("BedroomDoor", {8, 0, 0}, {.locked = true, .lock = true});
  scene.door("Chest", {-7, 0, 11.5f});
  cupboard();
  reaction<MainDoorKey>(R"({"doorAnimator": "BedroomDoor", "rotate3DObj": "Key"})");
  // The knife's reaction has no door in the house; give it the chest.
  reaction<ItemUseTrigger>(R"({"rotate3DObj": "Knife", "doubleDoorScriptRotate": "Chest",
      "hideObj": ["Cupboard/Plank"], "showObj": ["Cupboard/Doll"], "audioSource": "SingleAudioSource",
      "audioClip": "sounds/crying_doll.ogg", "audioClipPlace": "Cupboard"})");
  start();
  for (Case c : {Case{"MainDoorKey", "Key", "BedroomDoor"}, Case{"ItemUseTrigger", "Knife", "Chest"}}) {
    SCOPED_TRACE(c.watcher);
    InspectItems& door = on<InspectItems>(c.door);
    door.isLocked = true;
    driver.frames(1);
    ASSERT_TRUE(door.isLocked) << "nothing unlocks it before the use";
    Rotate3DObj& used = item(c.item);
    used.isItemUsed = true;
    driver.frames(1);
    EXPECT_FALSE(door.isLocked);
    world.destroy(object(c.item));
    driver.frames(2);
    ASSERT_FALSE(Ref<Rotate3DObj>(used));
    door.isLocked = true;  // another behaviour locks it again
    driver.frames(1);
    EXPECT_FALSE(door.isLocked);
    expectNoDiagnostics();
  }
}

TEST_F(Reactions, TheKnifesUseForcesThePlankAwayEveryFrameAndCriesOnce) {
  items({"Knife"});
  cupboard();
  reaction<ItemUseTrigger>(R"({"rotate3DObj": "Knife", "hideObj": ["Cupboard/Plank"],
      "showObj": ["Cupboard/Doll"], "audioSource": "SingleAudioSource", "audioClip": "sounds/crying_doll.ogg",
      "audioClipPlace": "Cupboard"})");
  start();
  item("Knife").isItemUsed = true;
  driver.frames(1);
  EXPECT_FALSE(object("Cupboard/Plank").activeSelf());
  EXPECT_TRUE(object("Cupboard/Doll").activeSelf());
  object("Cupboard/Plank").setActive(true);
  driver.frames(1);
  EXPECT_FALSE(object("Cupboard/Plank").activeSelf());
  driver.frames(60);
  std::vector<SoundRecord> cry = sounds("crying_doll");
  ASSERT_EQ(cry.size(), 1u);
  EXPECT_TRUE(Vector3::approximatelyEqual(cry[0].position, object("Cupboard").placement().position()));
}

TEST_F(Reactions, TheToyForcesTheHallWhileHeldAndTheCradleOnceUsed) {
  items({"Toy"});
  scene.object("Hall Figure", {-5, 2, 6}).setActive(false);
  scene.object("Glow", {0, 2.6f, 0}, &scene.object("Cradle", {18, 0, 3})).setActive(false);
  reaction<ObjectRevealHide>(R"({"rotate3DObj": "Toy", "showHallObject": ["Hall Figure"], "HideHallObject": [],
      "hideObjects": ["Hall Figure"], "showObjects": ["Cradle/Glow"]})");
  start();
  SceneObject& figure = object("Hall Figure");
  SceneObject& glow = object("Cradle/Glow");
  Rotate3DObj& toy = item("Toy");
  toy.isCollected = true;
  driver.frames(1);
  EXPECT_TRUE(figure.activeSelf());
  figure.setActive(false);
  driver.frames(1);
  EXPECT_TRUE(figure.activeSelf()) << "forced every frame while held";
  EXPECT_FALSE(glow.activeSelf()) << "held but not used";
  toy.isCollected = false;
  toy.isItemUsed = true;
  driver.frames(1);
  EXPECT_FALSE(figure.activeSelf());
  EXPECT_TRUE(glow.activeSelf());
  // A used toy may go; its last flags still decide.
  world.destroy(object("Toy"));
  driver.frames(1);
  glow.setActive(false);
  driver.frames(1);
  EXPECT_TRUE(glow.activeSelf()) << "forced also after the toy is gone";
  expectNoDiagnostics();
}

TEST_F(Reactions, TheClosetOpensFiveSecondsAfterTheToyAndKnifeAreBothHeld) {
  struct Case {
    const char* what;
    bool knifeUsedAfterASecond;
  };
  items({"Toy", "Knife"});
  scene.door("ClosetDoor", {-8, 0, 16}, {.plain = true});
  reaction<RoomObjectsManager>(R"({"toyRotate3D": "Toy", "KnifeRotate3D": "Knife", "doorInspectItem": "ClosetDoor"})");
  start();
  for (Case c : {Case{"both stay held", false}, Case{"the knife is used after a second", true}}) {
    SCOPED_TRACE(c.what);
    on<Animator>("ClosetDoor").setBool("isDoorOpen", false);
    item("Toy").isCollected = true;
    item("Knife").isCollected = false;
    driver.frames(30);
    EXPECT_FALSE(closetOpen()) << "one held is not enough";
    item("Knife").isCollected = true;
    driver.frames(60);
    if (c.knifeUsedAfterASecond) item("Knife").isCollected = false;
    driver.frames(5 * 60 - 63);
    EXPECT_FALSE(closetOpen());
    driver.frames(4);
    EXPECT_TRUE(closetOpen());
    item("Toy").isCollected = false;
    item("Knife").isCollected = false;
    driver.frames(6 * 60);  // let the remaining waits run out
  }
  // A used knife may go: the last flags say it is not held, and nothing fails.
  on<Animator>("ClosetDoor").setBool("isDoorOpen", false);
  world.destroy(object("Knife"));
  item("Toy").isCollected = true;
  driver.frames(6 * 60);
  EXPECT_FALSE(closetOpen());
  expectNoDiagnostics();
}

}  // namespace
}  // namespace hw
