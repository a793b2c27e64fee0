#include "game/demo/Walkthrough.h"

#include "game/demo/Driver.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/inventory/InventoryObj.h"

namespace hw {

namespace {

// The advert overlay's close button shows after its countdown.
void closeAdvert(Driver& d) {
  if (!d.world().find("AdClose")) return;
  if (d.until([&] { return d.canTap("AdClose"); }, 60 * 30)) d.tap("AdClose");
}

bool inScene(Driver& d, const char* name) {
  return d.until([&] { return d.world().activeSceneName() == name; }, 600);
}

}  // namespace

std::string walkIntoHouse(Driver& d, const std::function<bool(const std::string& step)>& onStep) {
  std::string reached;
  auto step = [&](bool ok, const char* name) {
    if (!ok) return false;
    reached = name;
    return onStep(name);
  };
  if (!step(d.tap("PlayButton"), "loading intro")) return reached;
  if (!step(inScene(d, "StartScreen") && (d.frames(2), closeAdvert(d), true), "intro")) return reached;
  // Long enough on each panel to read it.
  constexpr int kReading = 90;
  d.frames(kReading);
  if (!step(d.tap("NextButton"), "panel 2")) return reached;
  d.frames(kReading);
  if (!step(d.tap("NextButton"), "panel 3")) return reached;
  d.frames(kReading);
  if (!step(d.tap("NextButton"), "loading house")) return reached;
  if (!step(inScene(d, "House") && (d.frames(2), closeAdvert(d), true), "in house")) return reached;
  return reached;
}

std::string walkFirstPuzzle(Driver& d, const std::function<bool(const std::string& step)>& onStep) {
  std::string reached;
  auto step = [&](bool ok, const char* name) {
    if (!ok) return false;
    reached = name;
    return onStep(name);
  };
  // To the study table, where the key lies.
  if (!step(d.walkTo({2.4f, 0, 13.2f}) && d.aimAt("Key") && (d.frames(2), true), "at key")) return reached;
  if (!step(d.tap("InspectButton"), "inspecting")) return reached;
  if (!step((d.drag({120, 40}, 6), true), "turned")) return reached;
  if (!step(d.tap("CloseButton"), "put back")) return reached;
  d.frames(2);
  if (!step(d.tap("InspectButton") && d.tap("CollectButton"), "collected")) return reached;
  d.frames(2);
  // Out through the archway to the bedroom door, which is locked.
  bool atDoor = d.walkTo({0.5f, 0, 10}) && d.walkTo({0.5f, 0, 5}) && d.walkTo({5.2f, 0, 0.6f}) &&
                d.aimAt("BedroomDoor/Hinge/Panel");
  d.frames(2);
  if (!step(atDoor && d.tap("InspectButton"), "door tried")) return reached;
  d.frames(125);
  if (!step(true, "message hidden")) return reached;
  // The key belongs in the lock: looking at it, inspect opens the inventory.
  bool atLock = d.aimAt("BedroomDoor/Hinge/Lock");
  d.frames(2);
  if (!step(atLock && d.tap("InspectButton") && (d.frames(2), true), "panel open")) return reached;
  if (!step(d.tap("UseItemButton") && (d.frames(2), true), "used")) return reached;
  bool atPanel = d.aimAt("BedroomDoor/Hinge/Panel");
  d.frames(2);
  if (!step(atPanel && d.tap("InspectButton") && (d.frames(70), true), "door open")) return reached;
  step(d.walkTo({15, 0, 0}), kFirstPuzzleLastStep);
  return reached;
}

}  // namespace hw

namespace hw {

namespace {

// Looks at a point `up` above the object's origin (a door's root stands on the floor in the
// middle of its opening; a model's origin is under it).
bool aimAbove(Driver& d, const std::string& name, float up) {
  Ref<SceneObject> o = name.find('/') == std::string::npos ? d.world().find(name) : d.world().findPath(name);
  return o && d.aimAt(o->placement().position() + Vector3(0, up, 0));
}

// Inspect, then collect: the thing goes to the bag.
bool collect(Driver& d, const std::string& item) {
  bool ok = d.tap("InspectButton");
  d.frames(2);
  ok = ok && d.tap("CollectButton");
  d.frames(2);
  Ref<SceneObject> o = d.world().find(item);
  Ref<Rotate3DObj> r = o ? o->getComponent<Rotate3DObj>() : Ref<Rotate3DObj>();
  return ok && r && r->isCollected;
}

// With the bag open at a place of use, scrolls until `item` is at the centre and uses it.
bool useFromBag(Driver& d, const std::string& item) {
  auto centred = [&] {
    Ref<InventoryObj> inv = d.world().findFirst<InventoryObj>();
    return inv && inv->InvTriggerObject && inv->InvTriggerObject->name() == item;
  };
  d.frames(20);
  for (const char* arrow : {"LeftArrow", "RightArrow"})
    for (int i = 0; i < 6 && !centred(); ++i) {
      d.tap(arrow);
      d.frames(25);
    }
  if (!centred()) return false;
  bool ok = d.tap("UseItemButton");
  d.frames(2);
  return ok;
}

}  // namespace

std::string walkHouse(Driver& d, const std::function<bool(const std::string& step)>& onStep) {
  std::string reached;
  auto step = [&](bool ok, const char* name) {
    if (!ok) return false;
    reached = name;
    return onStep(name);
  };
  // From the spawn in the vestibule into the hall; the dollhouse says its name on the first look.
  if (!step(d.walkTo({0, 0, 8}), "in the hall")) return reached;
  if (!step(d.walkTo({-3, 0, 9}) && aimAbove(d, "Dollhouse", 1.0f) && (d.frames(3), true), "dollhouse")) return reached;
  // West through the arch into the living room, to the dining-room door.
  if (!step(d.walkTo({-5, 0, 12}) && d.walkTo({-10, 0, 12}), "living room")) return reached;
  bool atDoor = d.walkTo({-15.5f, 0, 15.6f}) && aimAbove(d, "DiningDoor", 2.6f);
  d.frames(2);
  if (!step(atDoor && d.tap("InspectButton") && (d.frames(70), true), "dining door open")) return reached;
  // The wooden horse on Mira's chair.
  bool atHorse = d.walkTo({-15.5f, 0, 21}) && d.walkTo({-19.5f, 0, 25}) && aimAbove(d, "Horse", 0.3f);
  d.frames(2);
  if (!step(atHorse && collect(d, "Horse"), "horse collected")) return reached;
  // Through the arch into the kitchen, to the cleaver on the counter.
  if (!step(d.walkTo({-19.5f, 0, 24.4f}) && d.walkTo({-9, 0, 24.4f}) && d.walkTo({-9, 0, 27}) && d.walkTo({-4, 0, 27}),
            "in the kitchen"))
    return reached;
  bool atCleaver = d.walkTo({3, 0, 21.8f}) && aimAbove(d, "Cleaver", 0.05f);
  d.frames(2);
  if (!step(atCleaver && collect(d, "Cleaver"), "cleaver collected")) return reached;
  // Both in hand: the pantry door opens by itself 5 s later.
  d.frames(60 * 5 + 70);
  if (!step(true, "pantry open")) return reached;
  if (!step(d.walkTo({8, 0, 30}) && d.walkTo({14, 0, 30}) && d.walkTo({19, 0, 30}), "in the pantry")) return reached;
  // The horse back in Mira's hiding nook under the jam shelves.
  bool atNook = d.walkTo({20, 0, 27.6f}) && aimAbove(d, "MiraNook", 0);
  d.frames(2);
  if (!step(atNook && d.tap("InspectButton") && useFromBag(d, "Horse") && (d.frames(10), true), "horse in the nook"))
    return reached;
  // The cleaver on the cellar door's boards: three chops, the door unlocked.
  bool atBoards = d.walkTo({21.3f, 0, 30}) && aimAbove(d, "CellarBoards", 0);
  d.frames(2);
  bool chopped = atBoards && d.tap("InspectButton") && useFromBag(d, "Cleaver");
  d.frames(150);
  if (!step(chopped, "boards chopped")) return reached;
  bool atCellarDoor = d.walkTo({21.3f, 0, 30}) && aimAbove(d, "CellarDoor", 2.6f);
  d.frames(2);
  if (!step(atCellarDoor && d.tap("InspectButton") && (d.frames(70), true), "cellar door open")) return reached;
  // Down the sixteen steps to the stair foot, through the ajar inner door and the tube corridor.
  if (!step(d.walkTo({23, 0, 30}) && d.walkTo({39, 0, 30}), "stair foot")) return reached;
  // In the storage, a look down the north aisle's shelves; in the fuse room, at the board
  // behind the cobwebs (the steps' pictures show the place, not the wall walked to).
  if (!step(d.walkTo({40.6f, 0, 24}) && d.walkTo({40.6f, 0, 8}) && d.walkTo({40.6f, 0, 6}) &&
                aimAbove(d, "ShelvesNorthWest2", 2.5f),
            "storage"))
    return reached;
  // Round the north and west aisles to the fuse room in the south-west.
  if (!step(d.walkTo({32.2f, 0, 6}) && d.walkTo({32.2f, 0, -4.5f}) && d.walkTo({32.2f, 0, -10}) &&
                aimAbove(d, "FuseBoard", 0),
            "fuse room"))
    return reached;
  bool atFuse = d.walkTo({36.6f, 0, -10.5f}) && d.walkTo({38.4f, 0, -10.5f}) && aimAbove(d, "TVFuse", 0);
  d.frames(2);
  step(atFuse && collect(d, "TVFuse"), "fuse collected");
  return reached;
}

}  // namespace hw
