#include "game/demo/Walkthrough.h"

#include "game/demo/Driver.h"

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
  step(d.walkTo({15, 0, 0}), "in bedroom");
  return reached;
}

}  // namespace hw
