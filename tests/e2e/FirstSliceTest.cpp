// The first puzzle of the house, played headless through the real input path: find the key,
// inspect it, put it back, collect it, try the locked door, use the key at the lock, open
// the door and walk into the bedroom. The game is checked after every step.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Outline.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/demo/Driver.h"
#include "game/demo/Walkthrough.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/inventory/InventoryObj.h"
#include "game/inventory/ObjInventory.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"
#include "game/puzzles/InspectItems.h"

using namespace hw;

namespace {

// Each test gets its own World with the test house loaded and a Driver bound to it; world is
// declared before driver because driver is constructed from it. The helpers look things up afresh
// on each call, so a check sees the scene as it stands at that step.
class FirstPuzzle : public ::testing::Test {
 protected:
  World world;
  Driver driver{world};

  void SetUp() override {
    // Capture starts before the scene loads, so diagnostics raised while loading are kept too and
    // printed in TearDown.
    diagnostics().capture(true);
    world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
    driver.frames(10);  // the key settles on the table
  }
  void TearDown() override {
    // Printed before the clear below, which would drop them. The lines are only shown, so a
    // diagnostic alone does not fail the test.
    for (auto& l : diagnostics().lines()) std::fprintf(stderr, "diagnostic: %s\n", l.c_str());
    diagnostics().capture(false);
    diagnostics().clear();
  }

  // A wrong path throws with its name, so a renamed object in the scene shows up as that path
  // rather than as a null dereference.
  SceneObject& object(const std::string& path) {
    Ref<SceneObject> o = world.findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& first() {
    // There is no check here, unlike in object(): the scene must hold a T.
    return *world.findFirst<T>();
  }
  // Reads only the Image component's own enabled flag, so it does not tell whether a parent object
  // is inactive.
  bool imageShown(const std::string& path) { return object(path).getComponent<Image>()->enabled(); }
  SceneObject* probeTarget() { return first<ObjectTrigger>().triggerObject.get(); }
};

TEST_F(FirstPuzzle, TheKeyOpensTheBedroomDoor) {
  SceneObject& key = object("Key");
  Rotate3DObj& keyItem = *key.getComponent<Rotate3DObj>();
  FPSController& look = first<FPSController>();
  InspectItems& door = *object("BedroomDoor").getComponent<InspectItems>();
  Animator& message = *object("HUD/DoorPanel").getComponent<Animator>();
  Vector3 restPosition;
  // These outlive the single callback calls: the rest pose is taken at "at key" and compared at
  // "put back", and beforeTurn is taken at "inspecting" and compared at "turned".
  Quaternion restRotation, beforeTurn;

  // The callback picks its checks by step name, and a name without a branch passes unchecked, so
  // renaming a step in the walk would silently drop its checks here.
  std::string last = walkFirstPuzzle(driver, [&](const std::string& step) {
    SCOPED_TRACE(step);
    if (step == "at key") {
      // Outlined, and the inspect button shows.
      EXPECT_EQ(probeTarget(), &key);
      EXPECT_EQ(key.getComponent<Outline>()->mode, Outline::Mode::OutlineVisible);
      EXPECT_EQ(key.getComponent<Outline>()->width, 5);
      EXPECT_TRUE(imageShown("HUD/InspectButton"));
      restPosition = key.placement().position();
      restRotation = key.placement().rotation();
    } else if (step == "inspecting") {
      // At the inspection point, the player frozen, put back and collect offered.
      EXPECT_TRUE(keyItem.isInspecting);
      EXPECT_TRUE(Vector3::approximatelyEqual(key.placement().position(),
                                              object("Player/Main Camera/Search_").placement().position()));
      EXPECT_EQ(look.cameraSensitivity, 0);
      EXPECT_FALSE(first<PlayerMovementScript>().enabled());
      EXPECT_FALSE(object("HUD/Joystick").activeSelf());
      EXPECT_FALSE(imageShown("HUD/InspectButton"));
      EXPECT_TRUE(imageShown("HUD/CloseButton"));
      EXPECT_TRUE(imageShown("HUD/CollectButton"));
      beforeTurn = key.placement().rotation();
    } else if (step == "turned") {
      EXPECT_GT(Quaternion::angle(beforeTurn, key.placement().rotation()), 5.0f);
    } else if (step == "put back") {
      // Exactly where and how it lay; the look gain is 10.
      EXPECT_FALSE(keyItem.isInspecting);
      // Compared exactly, unlike the inspection point above, while the rotation is allowed a small
      // error.
      EXPECT_EQ(key.placement().position(), restPosition);
      EXPECT_NEAR(Quaternion::angle(key.placement().rotation(), restRotation), 0, 1e-3f);
      EXPECT_EQ(look.cameraSensitivity, 10);
    } else if (step == "collected") {
      EXPECT_TRUE(keyItem.isCollected);
      // Compares addresses: the collected key is the same object, now parented under the first
      // slot.
      EXPECT_EQ(&key.placement().parent()->object(), &object("InventoryPanel/Strip/Slot1"));
      EXPECT_EQ(look.cameraSensitivity, 10);
      EXPECT_TRUE(first<PlayerMovementScript>().enabled());
      EXPECT_TRUE(object("HUD/Joystick").activeSelf());
    } else if (step == "door tried") {
      EXPECT_TRUE(door.isLocked);
      EXPECT_FALSE(door.isOn);
      EXPECT_TRUE(door.isAttemptToOpenDoor);
      EXPECT_EQ(object("HUD/DoorPanel/DoorInfoText").getComponent<Text>()->text, "The door is locked.");
      EXPECT_TRUE(message.getBool("isMessagePop"));
    } else if (step == "message hidden") {
      EXPECT_FALSE(message.getBool("isMessagePop")) << "shown for 2 seconds";
    } else if (step == "panel open") {
      EXPECT_EQ(probeTarget(), &object("BedroomDoor/Hinge/Lock"));
      EXPECT_TRUE(first<ObjInventory>().isAnBtnPsd);
      EXPECT_EQ(first<InventoryObj>().InvTriggerObject.get(), &key);
      EXPECT_TRUE(object("InventoryPanel/PanelUI").activeInHierarchy());
    } else if (step == "used") {
      EXPECT_TRUE(keyItem.isItemUsed);
      EXPECT_FALSE(first<ObjInventory>().isAnBtnPsd);
      EXPECT_TRUE(first<ObjInventory>().inventoryItems.empty());
      EXPECT_FALSE(door.isLocked);
      door.isLocked = true;  // another behaviour locking it again loses the next frame
      driver.frames(6);
      EXPECT_FALSE(door.isLocked);
      // A Ref made from keyItem tests false once the component is gone, yet the next line still
      // reads through the plain reference, so the component's storage must outlast its removal.
      EXPECT_FALSE(Ref<Rotate3DObj>(keyItem)) << "a used key without a use animation is gone 0.1 s later";
      EXPECT_TRUE(keyItem.isItemUsed) << "its flags stay readable";
    } else if (step == "door open") {
      EXPECT_TRUE(door.isOn);
      EXPECT_TRUE(object("BedroomDoor/Hinge/Panel").getComponent<Collider>()->isTrigger);
    } else if (step == "in bedroom") {
      EXPECT_GT(look.placement().position().x, 12.0f);
    }
    // EXPECT failures are not fatal, so after one this still returns true and the later steps are
    // checked as well.
    return !::testing::Test::HasFatalFailure();
  });
  // Catches a walk that ended early even when each check that did run had passed.
  EXPECT_EQ(last, "in bedroom");
}

}  // namespace
