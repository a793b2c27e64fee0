// The world's answers to an object being held or used, polled from its flags every frame,
// also after the object itself is gone.
#include "engine/animation/Animator.h"
#include "game/interaction/ItemUseReactions.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/puzzles/InspectItems.h"
#include "tests/game/HouseFixture.h"

namespace hw {
namespace {

class Reactions : public HouseTest {
 protected:
  Rotate3DObj& item(const std::string& name) { return on<Rotate3DObj>(name); }
  bool closetOpen() { return on<Animator>("ClosetDoor").getBool("isDoorOpen"); }
};

TEST_F(Reactions, WoodBreaksThreeTimesStartingSevenTenthsAfterTheUse) {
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
  // The knife's reaction has no door in the house; give it the chest.
  on<ItemUseTrigger>("Reactions").doubleDoorScriptRotate = Ref<InspectItems>(on<InspectItems>("Chest"));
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
