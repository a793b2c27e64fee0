// The game manager in a small play scene: game over shakes, freezes, silences and shows the
// panel after exactly 3 s with one advert however long isGameOver stays set; pause toggles;
// finishing twice asks once; restart brings every latch back; the quality is applied at start.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/World.h"
#include "engine/ads/Ads.h"
#include "engine/ads/OfflineAdService.h"
#include "engine/ads/RecordingAdService.h"
#include "engine/animation/Animator.h"
#include "engine/render/Graphics.h"
#include "game/flow/CameraShake.h"
#include "game/flow/GameManager.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"
#include "tests/core/TempDir.h"

using namespace hw;

namespace {

constexpr float kFrame = 1.0f / 60;

constexpr const char* kPlayScene = R"({"name": "Play", "objects": [
  {"name": "Admanager", "tag": "Admanager", "components": [{"type": "KovexAds"}]},
  {"name": "Systems", "components": [
    {"type": "GameManager", "Audio": ["Drone", "Wind"], "pausemenuAnimator": "PauseMenu"},
    {"type": "KovexRewardedAds"}]},
  {"name": "Drone"},
  {"name": "Wind"},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "FPSController", "cameraSensitivity": 4}, {"type": "PlayerMovementScript"}], "children": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [
      {"type": "CameraShake", "enabled": false, "shakeDuration": 1.2, "shakeAmount": 0.25}]}]},
  {"name": "HUD", "components": [{"type": "GameManageUI", "gameOverUi": "HUD/GameOver"}], "children": [
    {"name": "GameOver", "active": false}]},
  {"name": "PauseMenu", "components": [{"type": "Animator", "controller": "animation/pause_menu.controller.json"}],
   "children": [{"name": "Panel", "active": false}]}]})";

class GameManagerTest : public ::testing::Test {
 protected:
  World world;
  RecordingAdService* service = nullptr;
  std::string dir;

  void SetUp() override {
    auto recording = std::make_unique<RecordingAdService>();
    service = recording.get();
    Ads::setService(world, std::move(recording));
    dir = test::tempDir("game-manager");
    std::ofstream(dir + "/menu.json") << R"({"name": "Menu", "objects": []})";
    std::ofstream(dir + "/play.json") << kPlayScene;
    world.setBuildList({dir + "/menu.json", dir + "/play.json"});
  }
  void play() {
    world.loadSceneNow(dir + "/play.json", 1);
    step();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.frame(kFrame);
  }
  GameManager& manager() { return *world.findFirst<GameManager>(); }
  int rewardedShows() const { return service->count(AdCall::Show, "Rewarded_Android"); }
  bool active(const std::string& path) { return world.findPath(path)->activeSelf(); }
};

TEST_F(GameManagerTest, GameOverShowsThePanelAfterExactlyThreeSecondsWithOneAdvert) {
  struct Case {
    const char* name;
    void (*script)(RecordingAdService&);
  };
  const Case cases[] = {
      {"the advert completes", [](RecordingAdService&) {}},
      {"the advert is skipped", [](RecordingAdService& s) { s.completion = AdCompletion::Skipped; }},
      {"every advert fails", [](RecordingAdService& s) { s.failEverything = AdError::NoFill; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    auto recording = std::make_unique<RecordingAdService>();
    RecordingAdService& s = *recording;
    c.script(s);
    Ads::setService(w, std::move(recording));
    w.setBuildList({dir + "/menu.json", dir + "/play.json"});
    w.loadSceneNow(dir + "/play.json", 1);
    w.frame(kFrame);
    EXPECT_EQ(s.count(AdCall::Show, "Rewarded_Android"), 1) << "one at scene start";
    GameManager& gm = *w.findFirst<GameManager>();
    Placement& camera = w.findPath("Player/Camera")->placement();

    gm.isGameOver = true;  // set before frame F's every-frame step, and kept set
    w.frame(kFrame);       // frame F: frozen, silenced, the shake enabled and its wait begun
    EXPECT_EQ(w.findFirst<FPSController>()->cameraSensitivity, 0);
    EXPECT_FALSE(w.findFirst<PlayerMovementScript>()->enabled());
    EXPECT_FALSE(w.findPath("Drone")->activeSelf());
    EXPECT_FALSE(w.findPath("Wind")->activeSelf());
    EXPECT_TRUE(w.findPath("Player/Camera")->getComponent<CameraShake>()->enabled());
    EXPECT_EQ(camera.localPosition(), Vector3(0, 1.6f, 0)) << "the shake starts in the next frame";
    w.frame(kFrame);
    EXPECT_NE(camera.localPosition(), Vector3(0, 1.6f, 0));

    // 3 s at 1/60 s are 180 frames: the panel comes in frame F + 180, not a frame before.
    for (int i = 2; i < 180; ++i) w.frame(kFrame);
    EXPECT_FALSE(w.findPath("HUD/GameOver")->activeSelf());
    w.frame(kFrame);
    EXPECT_TRUE(w.findPath("HUD/GameOver")->activeSelf());
    for (int i = 0; i < 120; ++i) w.frame(kFrame);
    EXPECT_EQ(s.count(AdCall::Show, "Rewarded_Android"), 2) << "one more on game over, however many waits ran";
    EXPECT_TRUE(gm.isRewardedAdShown);
    // The shake is over; the camera is back where it was and held there.
    EXPECT_EQ(camera.localPosition(), Vector3(0, 1.6f, 0));
    EXPECT_EQ(w.findFirst<FPSController>()->cameraSensitivity, 0) << "the advert gave the player nothing back";
  }
}

TEST_F(GameManagerTest, PauseTwiceLeavesIsPausedFalseAndNothingStops) {
  play();
  Animator& pause = *world.findPath("PauseMenu")->getComponent<Animator>();
  manager().PauseBtn();
  EXPECT_TRUE(pause.getBool("IsPaused"));
  step();
  EXPECT_TRUE(active("PauseMenu/Panel"));
  double before = world.time().time;
  manager().PauseBtn();
  EXPECT_FALSE(pause.getBool("IsPaused"));
  EXPECT_FALSE(manager().isPausedPressed);
  step();
  EXPECT_FALSE(active("PauseMenu/Panel"));
  EXPECT_GT(world.time().time, before);
  EXPECT_TRUE(world.findFirst<PlayerMovementScript>()->enabled());
}

TEST_F(GameManagerTest, FinishingTwiceAsksForOneAdvertAndSilencesEachTime) {
  play();
  ASSERT_EQ(rewardedShows(), 1);
  manager().GameFinished();
  EXPECT_FALSE(active("Drone"));
  world.findPath("Drone")->setActive(true);
  manager().GameFinished();
  EXPECT_FALSE(active("Drone")) << "silenced again";
  step(5);
  EXPECT_EQ(rewardedShows(), 2);
  EXPECT_TRUE(world.findFirst<PlayerMovementScript>()->enabled()) << "finishing does not freeze";
}

// Restart reloads the same scene at the end of the frame with every latch at its default and
// a new advert asked for; the main-menu button loads build index 0.
TEST_F(GameManagerTest, RestartReloadsWithEveryLatchAtItsDefaultAndMainMenuLoadsIndexZero) {
  play();
  manager().isGameOver = true;
  step(200);
  ASSERT_TRUE(active("HUD/GameOver"));
  manager().PauseBtn();
  manager().Restart();
  EXPECT_TRUE(active("HUD/GameOver")) << "the switch waits for the end of the frame";
  step();
  EXPECT_EQ(world.activeSceneBuildIndex(), 1);
  GameManager& fresh = manager();
  EXPECT_FALSE(fresh.isGameOver);
  EXPECT_FALSE(fresh.isPausedPressed);
  EXPECT_FALSE(fresh.isRewardedAdShown);
  EXPECT_FALSE(fresh.isGameFinished);
  EXPECT_FALSE(active("HUD/GameOver"));
  EXPECT_FALSE(world.findPath("Player/Camera")->getComponent<CameraShake>()->enabled());
  EXPECT_EQ(world.findFirst<FPSController>()->cameraSensitivity, 4);
  step(2);
  EXPECT_EQ(rewardedShows(), 3) << "start, game over, and the new scene's start";
  fresh.MainMBtn();
  step();
  EXPECT_EQ(world.activeSceneBuildIndex(), 0);
}

TEST_F(GameManagerTest, TheStoredQualityIsAppliedWhenThePlaySceneStarts) {
  for (int stored : {-1, 0, 2}) {
    SCOPED_TRACE(stored);
    if (stored < 0)
      world.settings().remove("QualitySettings");
    else
      world.settings().setInt("QualitySettings", stored);
    setQualityLevel(world, 2 - std::max(stored, 1));  // something else before the scene
    play();
    EXPECT_EQ(qualityLevel(world), stored < 0 ? 1 : stored);
  }
}

// With no duration the camera never moves: it is pinned to where it was when the shake was
// enabled, even when something else moves it meanwhile.
TEST_F(GameManagerTest, AShakeWithNoDurationPinsTheCameraWhereItWasWhenEnabled) {
  play();
  Placement& camera = world.findPath("Player/Camera")->placement();
  CameraShake& shake = *world.findPath("Player/Camera")->getComponent<CameraShake>();
  shake.shakeDuration = 0;
  camera.setLocalPosition({0.5f, 1.2f, 0});
  shake.setEnabled(true);
  camera.setLocalPosition({3, 3, 3});
  for (int i = 0; i < 5; ++i) {
    step();
    EXPECT_EQ(camera.localPosition(), Vector3(0.5f, 1.2f, 0));
  }
  EXPECT_EQ(shake.shakeDuration, 0);
}

}  // namespace
