// Inspecting an object: putting it back, turning it with several fingers, and collecting it
// onto the inventory's slots, including when every slot is taken.
#include <algorithm>

#include "engine/physics/RigidBody.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/inventory/ObjInventory.h"
#include "game/player/FPSController.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// The player before a table with the key on it; the key's lock stands behind the player. Away
// from the origin, as in the house: there the resting key's jitter stays below a float's
// resolution, so placements can be compared exactly.
class Inspecting : public SceneTest {
 protected:
  static constexpr Vector3 kAt{2.4f, 0, 13.2f};

  void SetUp() override {
    SceneTest::SetUp();
    scene.floor();
    scene.player(kAt);
    scene.controls();
    scene.box("Table", kAt + Vector3(0, 1.9f, 3.5f), {4, 0.2f, 3});
    scene.inspectable("Key", kAt + Vector3(0, 2.1f, 2.6f), {.scale = {1, 0.2f, 0.4f}, .yaw = 30, .placeOfUse = "Lock"});
    scene.box("Lock", kAt + Vector3(3, 2.3f, -8), {0.32f, 0.45f, 0.16f});
    start();
    driver.frames(60);  // the key comes to rest
  }

  Rotate3DObj& key() { return on<Rotate3DObj>("Key"); }
  ObjInventory& panel() { return first<ObjInventory>(); }
  float lookGain() { return first<FPSController>().cameraSensitivity; }
  // Fills the panel with `n` stand-ins, as if that many objects had been collected.
  void holdStandIns(int n) {
    for (int k = 0; k < n; ++k) panel().inventoryItems.emplace_back(world.createObject("Held " + std::to_string(k)));
    panel().slots.assign(n, true);
    driver.frames(1);
  }
};

TEST_F(Inspecting, PutBackRestoresTheExactPlacementWithoutThePhysicsBody) {
  approach("Key");
  Placement& p = object("Key").placement();
  const Vector3 position = p.position();
  const Quaternion rotation = p.rotation();
  // Off the key's middle, so the line from where it lies differs from the view's centre line.
  lookAt(p.transformPoint({0.4f, 0, 0}));
  ASSERT_EQ(first<ObjectTrigger>().triggerObject, &object("Key"));
  const Vector3 eye = camera().position();
  ASSERT_TRUE(driver.tap("InspectButton"));
  ASSERT_TRUE(key().isInspecting);
  // Turned to face the camera along the line from where it lay, not from the inspection point.
  EXPECT_NEAR(Vector3::angle(p.forward(), eye - position), 0, 0.05f);
  EXPECT_GT(Vector3::angle(p.forward(), camera().position() - p.position()), 3);
  driver.drag({150, -80}, 5);
  ASSERT_TRUE(driver.tap("CloseButton"));
  EXPECT_FALSE(key().isInspecting);
  EXPECT_EQ(p.position(), position);
  EXPECT_NEAR(Quaternion::angle(p.rotation(), rotation), 0, 1e-3f);
  EXPECT_FALSE(object("Key").getComponent<RigidBody>()) << "removed when the inspection began";
  EXPECT_EQ(lookGain(), 10);
  driver.frames(60);
  EXPECT_EQ(p.position(), position) << "no longer a physics body";
}

TEST_F(Inspecting, EveryMovingFingerTurnsTheObject) {
  inspect("Key");
  Placement& p = object("Key").placement();
  const Vector3 up = camera().up();
  const Vector2 fingers[] = {{1200, 600}, {1350, 700}};
  for (int f = 0; f < 2; ++f) input().pressFinger(20 + f, fingers[f]);
  driver.frames(1);
  const Quaternion before = p.rotation();
  // Four pixels right with rate 0.5 turn by 4 × 0.25 = 1 degree about the camera's up, per finger.
  for (int f = 0; f < 2; ++f) input().moveFinger(20 + f, fingers[f] + Vector2(4, 0));
  driver.frames(1);
  const Quaternion expected = Quaternion::angleAxis(-2, up) * before;
  EXPECT_NEAR(Quaternion::angle(p.rotation(), expected), 0, 1e-3f);
  for (int f = 0; f < 2; ++f) input().releaseFinger(20 + f, fingers[f] + Vector2(4, 0));
  driver.frames(1);
}

// How many objects are held when the key is collected.
class CollectingWhileHolding : public Inspecting, public ::testing::WithParamInterface<int> {};

TEST_P(CollectingWhileHolding, StoresOnTheNextSlotUnlessEverySlotIsHeld) {
  const int held = GetParam();
  holdStandIns(held);
  approach("Key");
  Rotate3DObj& k = key();
  Placement& p = object("Key").placement();
  const Vector3 position = p.position();
  ASSERT_TRUE(driver.tap("InspectButton"));
  ASSERT_TRUE(driver.tap("CollectButton"));
  driver.frames(2);
  InspectButton& b = first<InspectButton>();
  if (held < 7) {
    SceneObject& slot = object("InventoryPanel/Strip/Slot" + std::to_string(held + 1));
    EXPECT_TRUE(k.isCollected);
    EXPECT_FALSE(k.isInspecting);
    EXPECT_EQ(p.parent(), &slot.placement());
    EXPECT_TRUE(Vector3::approximatelyEqual(p.position(), slot.placement().position()));
    EXPECT_NEAR(Quaternion::angle(p.rotation(), Quaternion::identity()), 0, 1e-3f);
    EXPECT_EQ(panel().slots, std::vector<bool>(held + 1, true));
    EXPECT_EQ(lookGain(), 10);
  } else {
    // Nowhere to put it: the inspection goes on and the object can still be put back.
    EXPECT_FALSE(k.isCollected);
    EXPECT_TRUE(k.isInspecting);
    EXPECT_TRUE(b.isInspectiongObj);
    EXPECT_EQ(lookGain(), 0);
    auto& items = panel().inventoryItems;
    EXPECT_EQ(items.size(), 7u);
    EXPECT_EQ(std::count(items.begin(), items.end(), Ref<SceneObject>(object("Key"))), 0);
    ASSERT_TRUE(driver.tap("CloseButton"));
    EXPECT_FALSE(k.isInspecting);
    EXPECT_EQ(p.position(), position);
    EXPECT_FALSE(b.isCollectButtonPressed);
    EXPECT_EQ(lookGain(), 10);
  }
  expectNoDiagnostics();
}

INSTANTIATE_TEST_SUITE_P(Held, CollectingWhileHolding, ::testing::Values(0, 6, 7));

// An object with no place of use has none to be at: an inspect press left over while nothing
// is under the view must not open the panel for it (two absent references compare equal).
using NoPlaceOfUse = SceneTest;

TEST_F(NoPlaceOfUse, AnInspectPressWithNothingInViewLeavesThePanelShut) {
  scene.floor();
  scene.player({2.4f, 0, 13.2f});
  scene.controls();
  scene.inspectable("Coin", {2.4f, 0.3f, 20});
  start();
  driver.frames(5);
  lookAt(camera().position() + Vector3(0, 10, 1));
  ASSERT_FALSE(first<ObjectTrigger>().triggerObject);
  first<InspectButton>().isInspectButtonPressed = true;  // pressed, then the view moved off
  driver.frames(2);
  EXPECT_EQ(first<FPSController>().cameraSensitivity, 10) << "the inventory panel opened";
}

TEST_F(Inspecting, AClickAfterTheButtonsBehaviourIsGoneFailsTheClick) {
  approach("Key");
  lookAt("Key");
  world.destroy(first<InspectButton>());
  driver.frames(2);
  driver.tap("InspectButton");  // the button stays as it was last shown
  EXPECT_FALSE(key().isInspecting);
  bool noted = false;
  for (const std::string& l : diagnostics().lines())
    noted |= l.find("onClick failed") != std::string::npos && l.find("has been destroyed") != std::string::npos;
  EXPECT_TRUE(noted);
  diagnostics().clear();
}

}  // namespace
}  // namespace hw
