// Taps that find no taker: a use-item tap that no item takes is forgotten instead of using
// the item later, and collecting with every slot held is refused on the message panel.
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/inventory/InventoryObj.h"
#include "game/inventory/ObjInventory.h"
#include "tests/game/HouseFixture.h"

namespace hw {
namespace {

class RefusedTaps : public HouseTest {
 protected:
  Rotate3DObj& key() { return on<Rotate3DObj>("Key"); }
  InspectButton& buttons() { return first<InspectButton>(); }
  ObjInventory& panel() { return first<ObjInventory>(); }
  bool messageShown() { return on<Animator>("HUD/DoorPanel").getBool("isMessagePop"); }
  std::string message() { return on<Text>("HUD/DoorPanel/DoorInfoText").text; }
};

TEST_F(RefusedTaps, AUseTapAwayFromThePlaceOfUseDoesNotUseTheItemLater) {
  collect("Key");
  // At the study table, nowhere near the bedroom door's lock.
  ASSERT_TRUE(driver.tap("InventoryButton"));
  ASSERT_TRUE(panel().isAnBtnPsd);
  ASSERT_EQ(first<InventoryObj>().InvTriggerObject, &object("Key"));
  ASSERT_TRUE(driver.tap("UseItemButton"));
  EXPECT_FALSE(buttons().isUseItemButtonPressed) << "no item took it";
  ASSERT_TRUE(driver.tap("CloseInventory"));
  // Looking at the lock is not a use.
  standAt({5.2f, 0, 0.6f});
  lookAt("BedroomDoor/Hinge/Lock");
  ASSERT_EQ(first<ObjectTrigger>().triggerObject, &object("BedroomDoor/Hinge/Lock"));
  driver.frames(30);
  EXPECT_FALSE(key().isItemUsed);
  EXPECT_TRUE(key().isCollected);
  EXPECT_EQ(panel().inventoryItems.size(), 1u);
}

TEST_F(RefusedTaps, AUseTapLivesForTheFrameAfterItWithThePanelOpen) {
  collect("Key");
  ASSERT_TRUE(driver.tap("InventoryButton"));
  buttons().UseItemBtnPressed();
  driver.frames(1);
  EXPECT_TRUE(buttons().isUseItemButtonPressed) << "every item sees it in the next frame";
  driver.frames(1);
  EXPECT_FALSE(buttons().isUseItemButtonPressed);
  EXPECT_TRUE(key().isCollected);
}

TEST_F(RefusedTaps, CollectingWithEverySlotHeldShowsAMessageAndConsumesTheTap) {
  for (int k = 0; k < 7; ++k) panel().inventoryItems.emplace_back(world.createObject("Held " + std::to_string(k)));
  panel().slots.assign(7, true);
  inspect("Key");
  ASSERT_TRUE(driver.tap("CollectButton"));
  EXPECT_FALSE(buttons().isCollectButtonPressed) << "consumed";
  EXPECT_TRUE(messageShown());
  EXPECT_EQ(message(), "My hands are full.");
  EXPECT_TRUE(key().isInspecting) << "the key can still be put back";
  EXPECT_FALSE(key().isCollected);
  EXPECT_EQ(panel().inventoryItems.size(), 7u);
  driver.frames(125);
  EXPECT_FALSE(messageShown()) << "shown for two seconds";
  EXPECT_TRUE(key().isInspecting);
  expectNoDiagnostics();
}

}  // namespace
}  // namespace hw
