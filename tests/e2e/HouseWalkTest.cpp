// The Pellar House played headless through the real input path, from the main door to the
// fuse room: every beat the built behaviours allow, the game checked after each step.
#include <gtest/gtest.h>

#include <map>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "game/demo/Walkthrough.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/inventory/ObjInventory.h"
#include "game/player/FPSController.h"
#include "game/puzzles/InspectItems.h"
#include "tests/e2e/PellarHouseTest.h"

using namespace hw;

namespace {

// Plays the walkthrough's house steps in order and checks the scene after each one. walkHouse
// drives the player through the shared driver and calls back with the name of the step just
// reached; the callback compares that name and tests the doors, items, scene objects or feet
// position that the step should have changed. Doors are looked up afresh on each call, while items
// are looked up once and remembered by name, so an item has to be asked for before it is used up.
class HouseWalk : public test::PellarHouseTest {
 protected:
  // Kept from the start: a used item vanishes, its flags stay readable.
  std::map<std::string, Ref<Rotate3DObj>> items;
  // try_emplace leaves an existing entry alone and reports whether it made a new one, so the scene
  // is searched on the first request for a name only. Later requests go through the stored Ref and
  // don't need the object to be found again.
  const Rotate3DObj& item(const std::string& name) {
    auto [at, added] = items.try_emplace(name);
    if (added) at->second = object(name).getComponent<Rotate3DObj>();
    return at->second.last();
  }
  InspectItems& door(const std::string& name) { return *object(name).getComponent<InspectItems>(); }
  // Reads the flag on the door's Animator, not the isOn or isLocked state that door() gives.
  bool doorAnimatedOpen(const std::string& name) {
    return object(name).getComponent<Animator>()->getBool("isDoorOpen");
  }
  Vector3 feet() { return world.findFirst<FPSController>()->placement().position(); }
};

TEST_F(HouseWalk, FromTheMainDoorToTheFuseRoom) {
  // At the start: the main door stands open, the porch blocker holds the way out, the
  // pantry and cellar doors are locked.
  EXPECT_TRUE(door("MainDoor").isOn);
  EXPECT_TRUE(active("PorchBlocker"));
  EXPECT_TRUE(door("PantryDoor").isLocked);
  EXPECT_TRUE(door("CellarDoor").isLocked);
  EXPECT_TRUE(door("MasterDoor").isLocked);
  // Besides checking the start state, this fills the items map while all three objects can still
  // be found; the isItemUsed checks below depend on it.
  for (const char* name : {"Horse", "Cleaver", "TVFuse"}) EXPECT_FALSE(item(name).isCollected);

  std::vector<std::string> steps;
  std::string last = walkHouse(driver, [&](const std::string& step) {
    SCOPED_TRACE(step);
    steps.push_back(step);
    Vector3 p = feet();
    if (step == "in the hall") {
      EXPECT_GT(p.z, 5.0f);
    } else if (step == "dollhouse") {
      EXPECT_EQ(world.findFirst<ObjectTrigger>()->triggerObject.get(), &object("Dollhouse"));
      EXPECT_TRUE(active("DollhouseFigures")) << "the first look shows the little family";
    } else if (step == "living room") {
      EXPECT_LT(p.x, -7.0f);
    } else if (step == "dining door open") {
      EXPECT_TRUE(door("DiningDoor").isOn);
      EXPECT_TRUE(object("DiningDoor/Hinge/Leaf").getComponent<BoxCollider>()->isTrigger);
    } else if (step == "horse collected") {
      EXPECT_TRUE(item("Horse").isCollected);
      EXPECT_TRUE(active("MiraSilhouette")) << "while the horse is held she stands at the top of the stairs";
      EXPECT_FALSE(active("HallTableLamp"));
    } else if (step == "in the kitchen") {
      EXPECT_GT(p.x, -7.0f);
      EXPECT_GT(p.z, 18.0f);
    } else if (step == "cleaver collected") {
      EXPECT_TRUE(item("Cleaver").isCollected);
      // The horse and the cleaver: neither has been used yet at this step.
      EXPECT_EQ(world.findFirst<ObjInventory>()->inventoryItems.size(), 2u);
      EXPECT_FALSE(doorAnimatedOpen("PantryDoor")) << "the pantry opens 5 s later, not at once";
    } else if (step == "pantry open") {
      EXPECT_TRUE(doorAnimatedOpen("PantryDoor"));
    } else if (step == "in the pantry") {
      EXPECT_GT(p.x, 16.0f);
    } else if (step == "boards chopped") {
      EXPECT_TRUE(item("Cleaver").isItemUsed);
      EXPECT_FALSE(door("CellarDoor").isLocked);
      EXPECT_FALSE(active("CellarBoards"));
      EXPECT_TRUE(active("CellarSplinters"));
    } else if (step == "horse in the nook") {
      EXPECT_TRUE(item("Horse").isItemUsed);
      EXPECT_TRUE(active("HorseTwin"));
      EXPECT_TRUE(active("Drawing"));
      EXPECT_FALSE(active("MiraSilhouette"));
      EXPECT_TRUE(active("HallTableLamp"));
    } else if (step == "cellar door open") {
      EXPECT_TRUE(door("CellarDoor").isOn);
    } else if (step == "stair foot") {
      EXPECT_NEAR(p.y, -6.5f, 0.1f);
      EXPECT_GT(p.x, 37.2f);
    } else if (step == "storage") {
      EXPECT_NEAR(p.y, -6.5f, 0.1f);
      EXPECT_LT(p.z, 9.0f);
    } else if (step == "fuse room") {
      EXPECT_LT(p.z, -7.0f);
      EXPECT_LT(p.x, 38.0f);
    } else if (step == "fuse collected") {
      EXPECT_TRUE(item("TVFuse").isCollected);
    }
    // Returning false ends the walk at this step. A failed EXPECT is not fatal, so the walk goes
    // on and later steps are still checked.
    return !::testing::Test::HasFatalFailure();
  });
  EXPECT_EQ(last, std::end(kHouseSteps)[-1]);
  // Comparing the whole list also catches a step that was skipped, repeated or out of order, which
  // the last name alone would not show.
  EXPECT_EQ(steps, std::vector<std::string>(std::begin(kHouseSteps), std::end(kHouseSteps)));
  EXPECT_TRUE(diagnostics().lines().empty());
}

}  // namespace
