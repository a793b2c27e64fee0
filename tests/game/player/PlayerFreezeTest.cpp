// The three ways of holding the player still, played through the real input path: while held
// a drag does not turn the view and the stick does not walk; once let go both work again,
// with the look gain each way promises.
#include <functional>

#include "engine/ui/Joystick.h"
#include "engine/ui/RectPlacement.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerFreeze.h"
#include "game/player/PlayerMovementScript.h"
#include "tests/game/HouseFixture.h"

namespace hw {
namespace {

class PlayerFreeze : public HouseTest {
 protected:
  static constexpr int64_t kStickFinger = 7;

  Ref<FPSController> look() { return Ref<FPSController>(first<FPSController>()); }
  Ref<PlayerMovementScript> walk() { return Ref<PlayerMovementScript>(first<PlayerMovementScript>()); }

  // How far the body walks on the floor with the stick pushed fully forward for a while.
  float walked() {
    const Vector3 before = body().position();
    Vector2 centre = first<Joystick>().object().getComponent<RectPlacement>()->centreInPixels();
    float half = first<Joystick>().object().getComponent<RectPlacement>()->pixelRect().height / 2;
    input().pressFinger(kStickFinger, centre);
    driver.frames(1);
    input().moveFinger(kStickFinger, centre + Vector2(0, half));
    driver.frames(10);
    input().releaseFinger(kStickFinger, centre);
    driver.frames(2);
    Vector3 d = body().position() - before;
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
  // How far a right-half drag turns the body, in degrees.
  float turned() {
    const Quaternion before = body().rotation();
    driver.drag({60, 0}, 3);
    return Quaternion::angle(before, body().rotation());
  }
};

TEST_F(PlayerFreeze, EachWayHoldsTheLookAndTheWalkAndLetsThemGo) {
  const Ref<FPSController> l = look();
  const Ref<PlayerMovementScript> w = walk();
  PlayerPace saved;
  struct Case {
    const char* what;
    std::function<void()> hold, letGo;
    float gainAfter;
  };
  const Case cases[] = {
      {"look gain and walk behaviour", [&] { freezePlayer(l, w); }, [&] { releasePlayer(l, w); }, 10},
      {"flag pair", [&] { setPlayerControlsDisabled(l, w, true); }, [&] { setPlayerControlsDisabled(l, w, false); }, 3},
      {"pace",
       [&] {
         saved = playerPace(l, w);
         setPlayerPace(l, w, {});
       },
       [&] { setPlayerPace(l, w, saved); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standAt({0.5f, 0, 5});  // the hall, room to walk every way
    l->cameraSensitivity = 3;
    c.hold();
    EXPECT_EQ(turned(), 0);
    EXPECT_LT(walked(), 1e-3f);
    c.letGo();
    EXPECT_EQ(l->cameraSensitivity, c.gainAfter);
    EXPECT_EQ(w->speed, 12);
    EXPECT_GT(turned(), 1);
    EXPECT_GT(walked(), 0.5f);
  }
}

TEST_F(PlayerFreeze, TheOnScreenControlsHideAndShowTogether) {
  Ref<SceneObject> joystick, inventoryButton;
  findOnScreenControls(world, joystick, inventoryButton);
  ASSERT_EQ(joystick, &object("HUD/Joystick"));
  ASSERT_EQ(inventoryButton, &object("HUD/InventoryButton"));
  showOnScreenControls(joystick, inventoryButton, false);
  EXPECT_FALSE(driver.tap("InventoryButton")) << "hidden";
  EXPECT_FALSE(joystick->activeSelf());
  showOnScreenControls(joystick, inventoryButton, true);
  EXPECT_TRUE(driver.tap("InventoryButton"));
}

}  // namespace
}  // namespace hw
