// The inventory panel: objects stored on the slots in collection order, the strip's arrows,
// picking and turning the item chosen for use, and releasing the player on close.
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/inventory/InventoryObj.h"
#include "game/inventory/InventorySystem.h"
#include "game/inventory/ObjInventory.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// The player before a table with the key, the knife, the toy and the cup; their places of
// use (the lock, the plank, the cradle's basket, the shelf) stand behind and beside the player.
class Inventory : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene.floor();
    scene.player();
    scene.controls();
    scene.box("Table", {0, 1.9f, 3.5f}, {4, 0.2f, 3});
    scene.inspectable("Key", {0, 2.1f, 2.6f}, {.yaw = 30, .placeOfUse = "Lock"});
    scene.inspectable("Knife", {1.5f, 2.1f, 2.6f}, {.yaw = -20, .placeOfUse = "Plank"});
    scene.inspectable("Toy", {-1.5f, 2.2f, 2.6f}, {.scale = {0.4f, 0.4f, 0.4f}, .placeOfUse = "Basket"});
    scene.box("Lock", {3, 2.3f, -8}, {0.32f, 0.45f, 0.16f});
    scene.box("Plank", {-3, 2.2f, -3}, {2.8f, 0.5f, 0.12f});
    scene.box("Basket", {0, 1.3f, -10}, {2.4f, 1, 1.4f});
    scene.inspectable("Cup", {0.75f, 2.1f, 3.6f}, {.scale = {0.5f, 0.5f, 0.5f}, .placeOfUse = "Shelf"});
    scene.box("Shelf", {-6, 1.5f, 0}, {0.4f, 1, 2});
    start();
    driver.frames(30);  // the objects on the table come to rest
  }

  ObjInventory& panel() { return first<ObjInventory>(); }
  InventorySystem& strip() { return first<InventorySystem>(); }
  SceneObject* chosen() { return first<InventoryObj>().InvTriggerObject.get(); }
  Placement& slot(int n) { return object("InventoryPanel/Strip/Slot" + std::to_string(n)).placement(); }
  bool interactable(const char* arrow) {
    return on<Button>(std::string("InventoryPanel/PanelUI/") + arrow).interactable;
  }
};

TEST_F(Inventory, StoredObjectsFillTheSlotsInOrderAndCloseTheGapAfterAUse) {
  const char* names[] = {"Key", "Knife", "Toy"};
  std::vector<SceneObject*> stored;
  for (const char* name : names) {
    collect(name);
    stored.push_back(&object(name));
  }
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(stored[k]->placement().parent(), &slot(k + 1));
    EXPECT_TRUE(Vector3::approximatelyEqual(stored[k]->placement().position(), slot(k + 1).position()));
  }
  // The knife belongs to the plank: looking at it, inspect opens the panel.
  standAt({-3, 0, -1});
  lookAt("Plank");
  ASSERT_TRUE(driver.tap("InspectButton"));
  ASSERT_TRUE(panel().isAnBtnPsd);
  ASSERT_EQ(chosen(), stored[0]);
  ASSERT_TRUE(driver.tap("RightArrow"));
  ASSERT_TRUE(driver.until([&] { return chosen() == stored[1]; }, 60));
  ASSERT_TRUE(driver.tap("UseItemButton"));
  Rotate3DObj& knife = *stored[1]->getComponent<Rotate3DObj>();
  EXPECT_TRUE(knife.isItemUsed);
  EXPECT_FALSE(panel().isAnBtnPsd);
  EXPECT_EQ(panel().inventoryItems, (std::vector<Ref<SceneObject>>{*stored[0], *stored[2]}));
  EXPECT_EQ(panel().slots, std::vector<bool>(2, false));
  EXPECT_EQ(stored[2]->placement().parent(), &slot(2)) << "the toy moves down into the freed slot";
  EXPECT_TRUE(Vector3::approximatelyEqual(stored[2]->placement().position(), slot(2).position()));
  EXPECT_EQ(stored[0]->placement().parent(), &slot(1));
  EXPECT_TRUE(stored[2]->getComponent<Rotate3DObj>()->isCollected);
}

// With all four collected, each use opens the panel at the place of use, steps the strip
// with the arrow buttons until the item is centred and uses it; the strip stays wherever the
// last use left it.
struct Use {
  const char* item;
  std::vector<const char*> arrows;
};
struct UseOrder {
  const char* name;
  std::vector<Use> uses;
};
void PrintTo(const UseOrder& order, std::ostream* os) { *os << order.name; }

class InventoryUses : public Inventory, public testing::WithParamInterface<UseOrder> {
 protected:
  struct Place {
    const char* name;
    Vector3 feet;
  };
  static Place placeOf(const std::string& item) {
    if (item == "Key") return {"Lock", {3, 0, -6}};
    if (item == "Knife") return {"Plank", {-3, 0, -1}};
    if (item == "Toy") return {"Basket", {0, 0, -8}};
    return {"Shelf", {-4, 0, 0}};
  }
};

TEST_P(InventoryUses, TheArrowsStillReachTheObjectsLeft) {
  for (const char* name : {"Key", "Knife", "Toy", "Cup"}) collect(name);
  ASSERT_EQ(panel().inventoryItems.size(), 4u);
  for (const Use& u : GetParam().uses) {
    SCOPED_TRACE(u.item);
    SceneObject& item = object(u.item);
    const Place place = placeOf(u.item);
    standAt(place.feet);
    lookAt(place.name);
    ASSERT_TRUE(driver.tap("InspectButton"));
    ASSERT_TRUE(panel().isAnBtnPsd);
    for (const char* arrow : u.arrows) {
      ASSERT_TRUE(driver.tap(arrow)) << arrow;
      driver.frames(30);
    }
    ASSERT_EQ(chosen(), &item) << "centred: " << (chosen() ? chosen()->name() : "nothing");
    ASSERT_TRUE(driver.tap("UseItemButton"));
    EXPECT_TRUE(item.getComponent<Rotate3DObj>()->isItemUsed);
    driver.frames(30);
  }
  EXPECT_TRUE(panel().inventoryItems.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, InventoryUses,
    testing::Values(
        // The strip is left past the last remaining object; left steps bring it back.
        UseOrder{"LastFirst",
                 {{"Cup", {"RightArrow", "RightArrow", "RightArrow"}},
                  {"Toy", {"LeftArrow"}},
                  {"Key", {"LeftArrow", "LeftArrow"}},
                  {"Knife", {}}}},
        // A middle one, then one further along, then back past the gaps to the start.
        UseOrder{"MiddleThenLater",
                 {{"Knife", {"RightArrow"}}, {"Cup", {"RightArrow"}}, {"Toy", {"LeftArrow"}}, {"Key", {"LeftArrow"}}}},
        // The first one while the strip rests; the rest come down one slot.
        UseOrder{"FirstThenNext", {{"Key", {}}, {"Knife", {}}, {"Cup", {"RightArrow"}}, {"Toy", {"LeftArrow"}}}}),
    [](const testing::TestParamInfo<UseOrder>& order) { return std::string(order.param.name); });

TEST_F(Inventory, TheArrowsAllowOnlyStepsToStoredObjects) {
  struct Case {
    int held;
    int rightPresses;
    bool left, right;
  };
  const Case cases[] = {
      {0, 0, false, false}, {1, 0, false, false}, {1, 1, false, false},
      {2, 0, false, true},  {2, 1, true, false},  {3, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.held << " held, " << c.rightPresses << " right");
    while (strip().centredSlot() > 0) strip().Left();
    driver.frames(30);
    panel().slots.assign(c.held, true);
    driver.frames(1);
    for (int i = 0; i < c.rightPresses; ++i) strip().Right();
    driver.frames(1);
    EXPECT_EQ(interactable("LeftArrow"), c.left);
    EXPECT_EQ(interactable("RightArrow"), c.right);
  }
}

TEST_F(Inventory, ASecondPressDuringAStepEndsOneStepFromWhereTheStripWas) {
  panel().slots.assign(3, true);
  Placement& s = object("InventoryPanel/Strip").placement();
  const Vector3 rest = s.localPosition();
  driver.frames(5);
  EXPECT_EQ(s.localPosition(), rest) << "at rest until the first press";
  strip().Right();
  driver.frames(1);  // half of the first step
  strip().Right();
  driver.frames(60);
  // 2.5 apart: half a step, then one whole step from there.
  EXPECT_NEAR(s.localPosition().x, rest.x - 1.25f - 2.5f, 1e-4f);
  EXPECT_EQ(strip().centredSlot(), 2);
  EXPECT_FALSE(strip().isRight) << "arrived";
}

TEST_F(Inventory, OpeningAndClosingReleasesWithLookGainTen) {
  FPSController& look = first<FPSController>();
  PlayerMovementScript& walk = first<PlayerMovementScript>();
  look.cameraSensitivity = 3;
  ASSERT_TRUE(driver.tap("InventoryButton"));
  EXPECT_TRUE(panel().isAnBtnPsd);
  EXPECT_TRUE(on<Animator>("InventoryPanel").getBool("isNoteClicked"));
  EXPECT_EQ(look.cameraSensitivity, 0);
  EXPECT_FALSE(walk.enabled());
  driver.frames(30);
  ASSERT_TRUE(driver.tap("CloseInventory"));
  EXPECT_FALSE(panel().isAnBtnPsd);
  EXPECT_FALSE(on<Animator>("InventoryPanel").getBool("isNoteClicked"));
  EXPECT_EQ(look.cameraSensitivity, 10);
  EXPECT_TRUE(walk.enabled());
}

TEST_F(Inventory, TheChosenItemIsPickedWhileClosedButTurnsOnlyWhileOpen) {
  collect("Key");
  SceneObject& key = object("Key");
  EXPECT_EQ(chosen(), &key);
  const Quaternion before = key.placement().rotation();
  driver.drag({40, 0}, 4);
  EXPECT_EQ(key.placement().rotation(), before) << "closed";
  ASSERT_TRUE(driver.tap("InventoryButton"));
  driver.frames(30);
  const Quaternion opened = key.placement().rotation();
  // Rate 10 enters squared: a pixel turns the object 100 degrees.
  Vector2 p(1200, 700);
  input().pressFinger(5, p);
  driver.frames(1);
  input().moveFinger(5, p + Vector2(0.5f, 0));
  driver.frames(1);
  EXPECT_NEAR(Quaternion::angle(opened, key.placement().rotation()), 50, 1e-2f);
  input().releaseFinger(5, p);
  driver.frames(1);
}

}  // namespace
}  // namespace hw
