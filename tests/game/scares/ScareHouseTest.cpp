// The scares where the test house places them, through the real input path: the finale is
// entered and looked at and ends in the closing screen, whose button leads to the main menu;
// a game-ending jumpscare ends in the game-over panel 3 s later; the landing ghost brings the
// horror bed in.
#include "engine/ads/AdsSystem.h"
#include "engine/ads/RecordingAdService.h"
#include "engine/audio/AudioSource.h"
#include "game/flow/GameManager.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"
#include "tests/game/HouseFixture.h"

namespace hw {
namespace {

class ScareHouse : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    const std::string dir = std::string(HW_SOURCE_DIR) + "/content/scenes/";
    world.setBuildList({dir + "main_menu.json", dir + "test_house.json"});
    world.loadSceneNow(dir + "test_house.json", 1);
    driver.frames(30);
  }
  RecordingAdService& adverts() { return dynamic_cast<RecordingAdService&>(world.system<AdsSystem>().service()); }
  bool active(const std::string& path) { return object(path).activeSelf(); }
};

TEST_F(ScareHouse, TheFinaleBlowsTheCandleOutFinishesTheGameAndItsButtonLeadsToTheMenu) {
  standAt({68, 0, 10});
  EXPECT_FALSE(driver.walkTo({68, 0, 17}, 0.3f, 120)) << "the walk stops at the circle's edge";
  EXPECT_FALSE(first<PlayerMovementScript>().enabled());
  EXPECT_TRUE(active("ClothFigure"));
  EXPECT_TRUE(on<AudioSource>("AtticLullaby").enabled());
  const int shows = adverts().count(AdCall::Show, "Rewarded_Android");
  // The frames in which the look silences the bed, the candle goes out and the screen shows.
  int look = -1, blown = -1, thanks = -1;
  driver.afterFrame = [&] {
    if (look < 0 && !on<AudioSource>("AtticLullaby").enabled()) look = driver.framesRun();
    if (blown < 0 && !active("Lantern/Flame")) blown = driver.framesRun();
    if (thanks < 0 && active("HUD/ThankYou")) thanks = driver.framesRun();
  };
  // She stands behind, at the top of the stair: turn round to her.
  ASSERT_TRUE(driver.aimAt(Vector3{68, 2.6f, 13.5f}, 1.0f));
  driver.frames(40);
  driver.afterFrame = nullptr;
  ASSERT_GE(look, 0);
  EXPECT_EQ(blown - look, 12) << "0.2 s at 60 frames a second";
  EXPECT_EQ(thanks - look, 24) << "0.4 s";
  EXPECT_EQ(sounds("candle_blow").size(), 1u);
  EXPECT_TRUE(first<GameManager>().isGameFinished);
  EXPECT_FALSE(active("Ambience")) << "audio off";
  driver.frames(30);
  EXPECT_EQ(adverts().count(AdCall::Show, "Rewarded_Android"), shows + 1);
  ASSERT_TRUE(driver.tap("ThanksMenuButton"));
  driver.frames(2);
  EXPECT_EQ(world.activeSceneBuildIndex(), 0);
}

TEST_F(ScareHouse, TheKeepersTouchEndsTheGameAndThePanelFollowsThreeSecondsLater) {
  object("J3").setActive(true);  // until the Keeper carries it
  int over = -1, panel = -1;
  driver.afterFrame = [&] {
    if (over < 0 && first<GameManager>().isGameOver) over = driver.framesRun();
    if (panel < 0 && active("HUD/GameOver")) panel = driver.framesRun();
  };
  standAt({64, 0, 21});
  driver.walkTo({64, 0, 26}, 0.3f, 60);
  ASSERT_GE(over, 0);
  EXPECT_TRUE(active("Player/Main Camera/Scare Faces/KeeperFace"));
  EXPECT_TRUE(active("Player/Main Camera/GlitchCam"));
  EXPECT_EQ(sounds("lunge_shriek").size(), 1u);
  EXPECT_EQ(first<FPSController>().cameraSensitivity, 0);
  driver.frames(200);
  driver.afterFrame = nullptr;
  EXPECT_EQ(panel - over, 180) << "3 s at 60 frames a second";
}

TEST_F(ScareHouse, TheLandingGhostHoldsThePlayerAndTheHorrorBedFadesIn) {
  standAt({58.5f, 0, -9.5f});
  EXPECT_EQ(on<AudioSource>("HorrorBed").volume(), 0);
  driver.walkTo({58.5f, 0, -3}, 0.5f, 120);
  EXPECT_EQ(sounds("horror_bed").size(), 1u);
  driver.frames(320);  // past the 5 s wait
  EXPECT_EQ(first<FPSController>().cameraSensitivity, 0);
  EXPECT_GT(on<AudioSource>("HorrorBed").volume(), 0.3f);
  driver.frames(500);  // 8 s later she is gone and the look comes back at its saved gain
  EXPECT_FALSE(active("LandingMira"));
  EXPECT_EQ(first<FPSController>().cameraSensitivity, 10);
  EXPECT_EQ(sounds("horror_bed").size(), 1u);
}

}  // namespace
}  // namespace hw
