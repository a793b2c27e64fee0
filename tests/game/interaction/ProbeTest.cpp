// The interaction probe, the action buttons and the inspect trigger: what becomes current,
// which outline stays on, and who consumes a tap.
#include "engine/physics/RigidBody.h"
#include "engine/render/Outline.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ItemsName.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/inventory/InventoryObj.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// The player before a table with the key and the knife (their places of use behind the
// player, out of reach), and a portrait on a wall further left.
class Probe : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene.floor();
    scene.player();
    scene.controls();
    scene.box("Table", {0, 1.9f, 3.5f}, {4, 0.2f, 3});
    scene.inspectable("Key", {0, 2.1f, 2.6f}, {.yaw = 30, .placeOfUse = "Lock"});
    scene.inspectable("Knife", {1.5f, 2.1f, 2.6f}, {.yaw = -20, .placeOfUse = "Plank"});
    scene.box("Lock", {3, 2.3f, -8}, {0.32f, 0.45f, 0.16f});
    scene.box("Plank", {-3, 2.2f, -8}, {2.8f, 0.5f, 0.12f});
    // Interactable, but nothing on it reacts to inspect; the first look at it rings a bell.
    SceneObject& portrait = scene.box("Portrait", {-10.5f, 3.4f, 0}, {0.1f, 1.6f, 1.2f}, "Interactable");
    portrait.addComponent<Outline>();
    scene.nameLabel();
    scene.object("Portrait Eyes", {-10.4f, 3.65f, 0}).setActive(false);
    scene.configure(portrait.addComponent<ItemsName>(), R"({"nameText": "HUD/ItemName",
        "audioSource": "SingleAudioSource", "clip": "sounds/bell.ogg", "audioPlace": "Portrait",
        "showGameObj": ["Portrait Eyes"]})");
    start();
    driver.frames(30);  // the objects on the table come to rest
  }

  ObjectTrigger& probe() { return first<ObjectTrigger>(); }
  InspectButton& buttons() { return first<InspectButton>(); }
  bool outlined(const std::string& path) { return on<Outline>(path).shows(); }
  // From here both table objects are within reach, and straight ahead over the table there is
  // nothing within reach.
  static constexpr Vector3 kAtTable{0, 0, 0};
  static constexpr Vector3 kNothingAhead{0, 3.4f, 20};
  static constexpr Vector3 kAtPortrait{-8, 0, 0};
};

TEST_F(Probe, GoingFromOneObjectToAnotherLeavesTheFirstOutlined) {
  standAt(kAtTable);
  lookAt("Key");
  EXPECT_EQ(probe().triggerObject, &object("Key"));
  lookAt("Knife");
  EXPECT_EQ(probe().triggerObject, &object("Knife"));
  EXPECT_TRUE(outlined("Knife"));
  EXPECT_TRUE(outlined("Key")) << "only the last outline switched on is ever switched off";
  lookAt(kNothingAhead);
  EXPECT_FALSE(probe().triggerObject);
  EXPECT_FALSE(probe().isTrigger);
  EXPECT_FALSE(outlined("Knife"));
  EXPECT_EQ(on<Outline>("Knife").width, 0);
  EXPECT_TRUE(outlined("Key"));
}

TEST_F(Probe, LookingPastTheObjectOntoAnotherColliderKeepsTheCurrentObject) {
  struct Case {
    const char* tag;
    bool buttonShown;
  };
  // Just beyond the key the view centre lands on the table top.
  const std::string table = "Table";
  const Vector3 onTable{0, 2.0f, 3.6f};
  for (const Case& c : {Case{"Untagged", false}, Case{"Rotatable", true}}) {
    SCOPED_TRACE(c.tag);
    object(table).setTag(c.tag);
    standAt(kAtTable);
    lookAt("Key");
    ASSERT_TRUE(imageShown("HUD/InspectButton"));
    lookAt(onTable);
    EXPECT_EQ(probe().triggerObject, &object("Key"));
    EXPECT_TRUE(outlined("Key"));
    EXPECT_EQ(probe().isTrigger, c.buttonShown);
    EXPECT_EQ(imageShown("HUD/InspectButton"), c.buttonShown);
    EXPECT_EQ(probe().interactableGameObj == &object(table), c.buttonShown);
    lookAt(kNothingAhead);
  }
}

TEST_F(Probe, AnObjectWithoutAnOutlineBecomesCurrentAndSwitchesNothingOff) {
  world.destroy(on<Outline>("Key"));
  driver.frames(1);
  standAt(kAtTable);
  lookAt("Knife");
  lookAt("Key");
  EXPECT_EQ(probe().triggerObject, &object("Key"));
  EXPECT_TRUE(imageShown("HUD/InspectButton"));
  lookAt(kNothingAhead);
  EXPECT_FALSE(probe().triggerObject);
  EXPECT_TRUE(outlined("Knife")) << "the probe forgot the knife's outline when the key had none";
  expectNoDiagnostics();
}

TEST_F(Probe, AnInspectTapNobodyConsumesWaitsForTheNextMatchingObject) {
  // The portrait is interactable but nothing on it reacts to inspect.
  standAt(kAtPortrait);
  lookAt("Portrait");
  ASSERT_TRUE(driver.tap("InspectButton"));
  driver.frames(30);
  EXPECT_TRUE(buttons().isInspectButtonPressed);
  // Face the way the key lies from the table, then step there: the key's trigger consumes
  // the old tap in the first frame it sees the key.
  const Vector3 keyFromTable = object("Key").placement().position() - (kAtTable + Vector3(0, 3.4f, 0));
  lookAt(camera().position() + keyFromTable);
  ASSERT_TRUE(buttons().isInspectButtonPressed);
  ASSERT_FALSE(probe().triggerObject) << "nothing is current on the way";
  standAt(kAtTable);
  driver.frames(1);
  EXPECT_TRUE(on<Rotate3DObj>("Key").isInspecting);
  EXPECT_FALSE(buttons().isInspectButtonPressed);
}

TEST_F(Probe, AnInspectTapFiresOnlyTheCurrentObjectsTriggerOnce) {
  standAt(kAtTable);
  lookAt("Knife");
  ASSERT_TRUE(driver.tap("InspectButton"));
  EXPECT_TRUE(on<Rotate3DObj>("Knife").isInspecting);
  EXPECT_TRUE(buttons().isInspectiongObj) << "a second Inspect call in the frame would end it";
  EXPECT_FALSE(buttons().isInspectButtonPressed);
  EXPECT_FALSE(on<Rotate3DObj>("Key").isInspecting);
  EXPECT_TRUE(object("Key").getComponent<RigidBody>()) << "the key was not inspected";
}

TEST_F(Probe, TheCollectButtonShowsOnlyForCollectableInspections) {
  for (bool collectable : {false, true}) {
    SCOPED_TRACE(collectable);
    on<Rotate3DObj>("Key").isCollectibleButtonOn = collectable;
    inspect("Key");
    EXPECT_FALSE(imageShown("HUD/InspectButton")) << "hidden while inspecting, whatever the probe sees";
    EXPECT_TRUE(imageShown("HUD/CloseButton"));
    EXPECT_EQ(imageShown("HUD/CollectButton"), collectable);
    EXPECT_EQ(object("HUD/CollectImg").activeSelf(), collectable);
    ASSERT_TRUE(driver.tap("CloseButton"));
    EXPECT_FALSE(imageShown("HUD/CloseButton"));
    EXPECT_FALSE(imageShown("HUD/CollectButton"));
  }
}

TEST_F(Probe, AUseItemTapIsForgottenWhileNothingIsChosenOrThePanelIsClosed) {
  InspectButton& b = buttons();
  b.isUseItemButtonPressed = true;
  driver.frames(1);
  EXPECT_FALSE(b.isUseItemButtonPressed) << "nothing chosen for use";

  collect("Key");
  ASSERT_EQ(first<InventoryObj>().InvTriggerObject, &object("Key"));
  b.isUseItemButtonPressed = true;  // chosen, but the panel is closed
  driver.frames(1);
  EXPECT_FALSE(b.isUseItemButtonPressed);
  EXPECT_TRUE(on<Rotate3DObj>("Key").isCollected);
}

TEST_F(Probe, ThePortraitRingsOnceOnTheFirstLook) {
  standAt(kAtPortrait);
  ASSERT_FALSE(object("Portrait Eyes").activeSelf());
  for (int look = 0; look < 2; ++look) {
    lookAt("Portrait");
    lookAt(Vector3(-8, 3.4f, -20));  // away, at nothing
  }
  EXPECT_TRUE(object("Portrait Eyes").activeSelf());
  std::vector<SoundRecord> bell = sounds("bell");
  ASSERT_EQ(bell.size(), 1u);
  EXPECT_TRUE(Vector3::approximatelyEqual(bell[0].position, object("Portrait").placement().position()));
}

}  // namespace
}  // namespace hw
