// The first puzzle of the house, played headless through the real input path: find the key,
// inspect it, put it back, collect it, try the locked door, use the key at the lock, open
// the door and walk into the bedroom.
#include <gtest/gtest.h>

#include "engine/render/Outline.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/animation/Animator.h"
#include "game/demo/Driver.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/inventory/InventoryObj.h"
#include "game/inventory/ObjInventory.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"
#include "game/puzzles/InspectItems.h"

using namespace hw;

namespace {

class FirstSlice : public ::testing::Test {
 protected:
  World world;
  Driver driver{world};

  void SetUp() override {
    diagnostics().capture(true);
    world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
    driver.frames(10);  // the key settles on the table
  }
  void TearDown() override {
    for (auto& l : diagnostics().lines()) std::fprintf(stderr, "diagnostic: %s\n", l.c_str());
    diagnostics().capture(false);
    diagnostics().clear();
  }

  SceneObject& object(const std::string& path) {
    SceneObject* o = world.findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& first() {
    return *world.findFirst<T>();
  }
  bool imageShown(const std::string& path) { return object(path).getComponent<Image>()->enabled(); }
  SceneObject* probeTarget() { return first<ObjectTrigger>().triggerObject.get(); }
};

TEST_F(FirstSlice, TheKeyOpensTheBedroomDoor) {
  SceneObject& key = object("Key");
  Rotate3DObj& keyItem = *key.getComponent<Rotate3DObj>();
  FPSController& look = first<FPSController>();
  InspectItems& door = *object("BedroomDoor").getComponent<InspectItems>();

  // Walk to the study table and look at the key: outlined, inspect button shown.
  ASSERT_TRUE(driver.walkTo({2.4f, 0, 13.2f}));
  ASSERT_TRUE(driver.aimAt("Key"));
  driver.frames(2);
  ASSERT_EQ(probeTarget(), &key);
  EXPECT_EQ(key.getComponent<Outline>()->mode, Outline::Mode::OutlineVisible);
  EXPECT_EQ(key.getComponent<Outline>()->width, 5);
  EXPECT_TRUE(imageShown("HUD/InspectButton"));

  // Inspect: the key jumps to the inspection point; the player is frozen.
  Vector3 restPosition = key.placement().position();
  Quaternion restRotation = key.placement().rotation();
  ASSERT_TRUE(driver.tap("InspectButton"));
  EXPECT_TRUE(keyItem.isInspecting);
  EXPECT_TRUE(Vector3::approximatelyEqual(key.placement().position(), object("Player/Main Camera/Search_").placement().position()));
  EXPECT_EQ(look.cameraSensitivity, 0);
  EXPECT_FALSE(first<PlayerMovementScript>().enabled());
  EXPECT_FALSE(object("HUD/Joystick").activeSelf());
  EXPECT_TRUE(imageShown("HUD/CloseButton"));
  EXPECT_TRUE(imageShown("HUD/CollectButton"));

  // A drag turns it; putting it back restores exactly where and how it lay.
  Quaternion before = key.placement().rotation();
  driver.drag({120, 40}, 6);
  EXPECT_GT(Quaternion::angle(before, key.placement().rotation()), 5.0f);
  ASSERT_TRUE(driver.tap("CloseButton"));
  EXPECT_FALSE(keyItem.isInspecting);
  EXPECT_EQ(key.placement().position(), restPosition);
  EXPECT_NEAR(Quaternion::angle(key.placement().rotation(), restRotation), 0, 1e-3f);
  EXPECT_EQ(look.cameraSensitivity, 10);

  // Inspect again and collect: it sits on Slot1 and the player is released with gain 10.
  driver.frames(2);
  ASSERT_TRUE(driver.tap("InspectButton"));
  ASSERT_TRUE(keyItem.isInspecting);
  ASSERT_TRUE(driver.tap("CollectButton"));
  EXPECT_TRUE(keyItem.isCollected);
  EXPECT_EQ(&key.placement().parent()->object(), &object("InventoryPanel/Strip/Slot1"));
  EXPECT_EQ(look.cameraSensitivity, 10);
  driver.frames(2);
  EXPECT_TRUE(first<PlayerMovementScript>().enabled());
  EXPECT_TRUE(object("HUD/Joystick").activeSelf());

  // Try the locked door: its message shows for 2 seconds and the attempt is recorded.
  // Out through the archway into the hall, to the bedroom door.
  ASSERT_TRUE(driver.walkTo({0.5f, 0, 10}));
  ASSERT_TRUE(driver.walkTo({0.5f, 0, 5}));
  ASSERT_TRUE(driver.walkTo({5.2f, 0, 0.6f}));
  ASSERT_TRUE(driver.aimAt("BedroomDoor/Hinge/Panel"));
  driver.frames(2);
  ASSERT_EQ(probeTarget(), &object("BedroomDoor/Hinge/Panel"));
  ASSERT_TRUE(driver.tap("InspectButton"));
  EXPECT_TRUE(door.isAttemptToOpenDoor);
  EXPECT_EQ(object("HUD/DoorPanel/DoorInfoText").getComponent<Text>()->text, "The door is locked.");
  Animator& panel = *object("HUD/DoorPanel").getComponent<Animator>();
  EXPECT_TRUE(panel.getBool("isMessagePop"));
  driver.frames(100);
  EXPECT_TRUE(panel.getBool("isMessagePop"));
  driver.frames(25);
  EXPECT_FALSE(panel.getBool("isMessagePop"));

  // Look at the lock and open the inventory: the key is the item chosen for use.
  ASSERT_TRUE(driver.aimAt("BedroomDoor/Hinge/Lock"));
  driver.frames(2);
  ASSERT_EQ(probeTarget(), &object("BedroomDoor/Hinge/Lock"));
  ASSERT_TRUE(driver.tap("InspectButton"));
  EXPECT_TRUE(first<ObjInventory>().isAnBtnPsd);
  driver.frames(2);
  EXPECT_EQ(first<InventoryObj>().InvTriggerObject.get(), &key);

  // Use it: the door is unlocked every frame from then on, the panel closes.
  ASSERT_TRUE(driver.tap("UseItemButton"));
  EXPECT_TRUE(keyItem.isItemUsed);
  EXPECT_FALSE(first<ObjInventory>().isAnBtnPsd);
  driver.frames(2);
  EXPECT_FALSE(door.isLocked);
  door.isLocked = true;  // another behaviour locking it again loses
  driver.frames(1);
  EXPECT_FALSE(door.isLocked);
  driver.frames(6);
  EXPECT_FALSE(Ref<Rotate3DObj>(keyItem)) << "a used key without a use animation is gone 0.1 s later";
  EXPECT_TRUE(keyItem.isItemUsed) << "its flags stay readable";

  // Open the door and walk through into the bedroom.
  ASSERT_TRUE(driver.aimAt("BedroomDoor/Hinge/Panel"));
  driver.frames(2);
  ASSERT_TRUE(driver.tap("InspectButton"));
  EXPECT_TRUE(door.isOn);
  driver.frames(70);  // the door swings open
  ASSERT_TRUE(driver.walkTo({15, 0, 0}));
  EXPECT_GT(first<FPSController>().placement().position().x, 12.0f);
}

}  // namespace
