// Game over in the test house through real input: walking into the stand-in volume ends the
// game, the panel comes 3 s later, and its Restart button reloads the house afresh.
#include "core/World.h"
#include "engine/ads/Ads.h"
#include "engine/ads/AdsSystem.h"
#include "engine/ads/RecordingAdService.h"
#include "game/flow/GameManager.h"
#include "game/player/FPSController.h"
#include "tests/game/HouseFixture.h"

namespace hw {
namespace {

class GameOverHouseTest : public HouseTest {};

TEST_F(GameOverHouseTest, TheVolumeEndsTheGameAndRestartReloadsTheHouse) {
  const std::string house = std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json";
  world.setBuildList({house});
  world.loadSceneNow(house, 0);
  driver.frames(30);
  auto& service = dynamic_cast<RecordingAdService&>(world.system<AdsSystem>().service());
  const int shows = service.count(AdCall::Show, "Rewarded_Android");

  // The walk stops where the volume freezes the player, short of the corner.
  EXPECT_FALSE(driver.walkTo({-6.5f, 0, -6.5f}, 0.3f, 240));
  EXPECT_TRUE(first<GameManager>().isGameOver);
  EXPECT_EQ(first<FPSController>().cameraSensitivity, 0);
  EXPECT_FALSE(object("Ambience").activeSelf());
  driver.frames(185);
  EXPECT_TRUE(object("HUD/GameOver").activeSelf());
  EXPECT_EQ(service.count(AdCall::Show, "Rewarded_Android"), shows + 1);
  EXPECT_FALSE(driver.canTap("NotebookButton")) << "the panel covers the controls";

  ASSERT_TRUE(driver.tap("RestartButton"));
  driver.frames(3);
  EXPECT_FALSE(first<GameManager>().isGameOver);
  EXPECT_FALSE(object("HUD/GameOver").activeSelf());
  EXPECT_TRUE(object("Ambience").activeSelf());
  EXPECT_EQ(first<FPSController>().cameraSensitivity, 10);
  EXPECT_EQ(service.count(AdCall::Show, "Rewarded_Android"), shows + 2);
}

}  // namespace
}  // namespace hw
