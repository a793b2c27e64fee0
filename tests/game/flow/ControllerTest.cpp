// A gamepad and the desktop's Escape key in the test house, through the same path as touches:
// each button taps its on-screen button (or nothing, where none can be pressed), the left
// stick walks as the joystick does and the right stick looks as a drag does.
#include <cmath>

#include "core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/interaction/InspectButton.h"
#include "game/inventory/InventorySystem.h"
#include "game/inventory/ObjInventory.h"
#include "game/player/FPSController.h"
#include "tests/game/HouseFixture.h"

namespace hw {
namespace {

const char* const kButtons[] = {"InspectButton", "CloseButton",    "CollectButton", "InventoryButton",
                                "PauseButton",   "ResumeButton",   "LeftArrow",     "RightArrow",
                                "UseItemButton", "CloseInventory", "RestartButton", "MainMenuButton"};

class Controller : public HouseTest {
 protected:
  std::vector<std::string> clicks;

  void SetUp() override {
    HouseTest::SetUp();
    for (const char* name : kButtons) {
      Ref<SceneObject> o = world.findPath("HUD/" + std::string(name));
      if (!o) o = world.findPath("InventoryPanel/PanelUI/" + std::string(name));
      if (!o) o = world.findPath("PauseMenu/Panel/" + std::string(name));
      if (!o) o = world.findPath("HUD/GameOver/" + std::string(name));
      ASSERT_TRUE(o) << name;
      o->getComponent<Button>()->onClick.addListener([this, name] { clicks.push_back(name); });
    }
  }

  // Presses and lets go; the clicks of the tap it made, if any.
  std::vector<std::string> press(std::optional<PadButton> pad) {
    clicks.clear();
    if (pad)
      input().padButton(*pad, true);
    else
      input().key(KeyCode::Escape, true);
    driver.frames(1);
    if (pad)
      input().padButton(*pad, false);
    else
      input().key(KeyCode::Escape, false);
    driver.frames(20);
    return clicks;
  }
};

TEST_F(Controller, EachButtonPressesItsOnScreenButtonAndNothingWhereNoneShows) {
  struct Step {
    const char* state;
    std::optional<PadButton> pad;  // none: Escape
    const char* clicks;            // "": nothing pressed
    const char* approach = nullptr;
  };
  const Step steps[] = {
      {"looking at the key", PadButton::X, ""},
      {"looking at the key", PadButton::B, ""},
      {"looking at the key", PadButton::Y, ""},
      {"looking at the key", PadButton::DpadLeft, ""},
      {"looking at the key", PadButton::A, "InspectButton"},
      {"holding the key", PadButton::A, ""},
      {"holding the key", PadButton::B, "CloseButton"},
      {"looking at the key", PadButton::A, "InspectButton"},
      {"holding the key", PadButton::X, "CollectButton"},
      {"looking at the knife", PadButton::A, "InspectButton", "Knife"},
      {"holding the knife", PadButton::X, "CollectButton"},
      {"two things collected", PadButton::LeftShoulder, "InventoryButton"},
      // The arrows stay pressable at the ends of the strip, where they do nothing.
      {"the bag open at its first", PadButton::LeftShoulder, ""},
      {"the bag open at its first", PadButton::RightShoulder, "RightArrow"},
      {"the bag open at its last", PadButton::RightShoulder, ""},
      {"the bag open at its last", PadButton::LeftShoulder, "LeftArrow"},
      {"the bag open", PadButton::DpadRight, "RightArrow"},
      {"the bag open", PadButton::DpadLeft, "LeftArrow"},
      {"the bag open", PadButton::Y, "UseItemButton"},
      {"the bag open", PadButton::B, "CloseInventory"},
      {"playing", PadButton::RightShoulder, "InventoryButton"},
      {"the bag open", PadButton::B, "CloseInventory"},
      {"playing", PadButton::Back, ""},
      {"playing", PadButton::Start, "PauseButton"},
      {"paused", PadButton::A, ""},
      {"paused", PadButton::LeftShoulder, ""},
      {"paused", PadButton::Start, "ResumeButton"},
      {"playing", std::nullopt, "PauseButton"},
      {"paused", std::nullopt, "ResumeButton"},
  };
  approach("Key");
  for (const Step& s : steps) {
    if (s.approach) approach(s.approach);
    SCOPED_TRACE(std::string(s.state) + ", pressing " +
                 (s.pad ? std::to_string(static_cast<int>(*s.pad)) : std::string("Escape")));
    std::vector<std::string> expected;
    if (*s.clicks) expected.push_back(s.clicks);
    EXPECT_EQ(press(s.pad), expected);
  }
  // What the taps did: the key and the knife are in the bag, the pause menu came and went twice.
  EXPECT_LT(object("Key").placement().position().y, -50);
  EXPECT_LT(object("Knife").placement().position().y, -50);
  EXPECT_FALSE(first<GameManager>().isPausedPressed);
  expectNoDiagnostics();
}

TEST_F(Controller, TheLeftStickWalksAsTheJoystickAndTheRightStickLooksAsADrag) {
  const Vector3 start = body().position();
  const Vector3 ahead = body().forward();
  input().padAxis(PadAxis::LeftY, 1);
  driver.frames(30);
  Ref<Joystick> stick = world.findFirst<Joystick>();
  EXPECT_FLOAT_EQ(stick->vertical(), 1);
  input().padAxis(PadAxis::LeftY, 0);
  driver.frames(5);
  EXPECT_EQ(stick->vertical(), 0);
  Vector3 walked = body().position() - start;
  EXPECT_GT(Vector3::dot(walked, ahead), 4) << "walked forward at the walk's speed";
  EXPECT_LT(std::fabs(Vector3::dot(walked, Vector3::cross(Vector3::up(), ahead))), 0.05f) << "and straight";

  // Full right for 31 frames: the landing frame turns nothing, each of the 30 moves turns
  // 15 px × gain 10 × 1/60 s = 2.5 degrees.
  const float yaw = body().rotation().eulerAngles().y;
  input().padAxis(PadAxis::RightX, 1);
  driver.frames(31);
  input().padAxis(PadAxis::RightX, 0);
  driver.frames(3);
  float turned = body().rotation().eulerAngles().y - yaw;
  if (turned < 0) turned += 360;
  EXPECT_NEAR(turned, 30 * 2.5f, 0.05f);
  EXPECT_EQ(first<FPSController>().cameraSensitivity, 10);

  // Up looks up (negative pitch), as a drag upwards does.
  input().padAxis(PadAxis::RightY, 1);
  driver.frames(5);
  input().padAxis(PadAxis::RightY, 0);
  driver.frames(3);
  float pitch = camera().localRotation().eulerAngles().x;
  if (pitch > 180) pitch -= 360;
  EXPECT_NEAR(pitch, -4 * 2.5f, 0.05f);
  expectNoDiagnostics();
}

}  // namespace
}  // namespace hw
