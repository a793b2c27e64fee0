// From the main menu into the house, headless through the real input path, as a new player
// goes: the options (quality 2 chosen and found in the settings file), back, play, the
// loading screen, the intro's three panels (one interstitial asked for), the loading screen
// again and the house, which applies quality 2 and asks for a rewarded advert; then game over
// in the house, restart, game over again and back to the main menu.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ads/AdSettings.h"
#include "engine/ads/Ads.h"
#include "engine/ads/RecordingAdService.h"
#include "engine/physics/Collider.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectPlacement.h"
#include "game/demo/Driver.h"
#include "game/demo/Walkthrough.h"
#include "game/flow/CameraShake.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameOverVolume.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"
#include "tests/core/TempDir.h"

using namespace hw;

namespace {

std::vector<std::string> buildList() {
  std::ifstream in(assets::resolve("scenes/build.json"));
  return nlohmann::json::parse(in).get<std::vector<std::string>>();
}

class MenuToHouse : public ::testing::Test {
 protected:
  World world;
  Driver driver{world};
  RecordingAdService* ads = nullptr;
  std::string settingsFile;

  void SetUp() override {
    diagnostics().capture(true);
    gameLog().capture(true);
    gameLog().clear();
    settingsFile = test::tempDir("menu") + "/settings.json";
    world.setSettings(std::make_unique<Settings>(settingsFile));
    auto recording = std::make_unique<RecordingAdService>();
    ads = recording.get();
    Ads::setService(world, std::move(recording));
    world.setBuildList(buildList());
    world.loadSceneNow(assets::resolve(world.buildList()[0]), 0);
    driver.frames(1);
  }
  void TearDown() override {
    for (auto& l : diagnostics().lines()) std::fprintf(stderr, "diagnostic: %s\n", l.c_str());
    EXPECT_TRUE(diagnostics().lines().empty());
    diagnostics().capture(false);
    diagnostics().clear();
    gameLog().capture(false);
    gameLog().clear();
  }

  bool active(const std::string& path) {
    Ref<SceneObject> o = world.findPath(path);
    return o && o->activeInHierarchy();
  }
  Vector2 centre(const std::string& path) {
    return world.findPath(path)->getComponent<RectPlacement>()->centreInPixels();
  }
  void expectHighlightOn(int quality) {
    const std::string row = "MenuCanvas/Options/Quality/QualityRow/";
    Vector2 h = centre(row + "QualityHighlight"), b = centre(row + "Quality" + std::to_string(quality));
    EXPECT_NEAR(h.x, b.x, 0.01f);
    EXPECT_NEAR(h.y, b.y, 0.01f);
  }
  int storedQualityOnDisk() { return Settings(settingsFile).getInt("QualitySettings", -1); }
};

TEST_F(MenuToHouse, OptionsThenPlayThroughTheIntroIntoTheHouse) {
  EXPECT_EQ(world.activeSceneBuildIndex(), 0);
  EXPECT_TRUE(active("MenuCanvas/MainMenuUI"));
  EXPECT_FALSE(active("MenuCanvas/Options"));

  ASSERT_TRUE(driver.tap("OptionsButton"));
  EXPECT_FALSE(active("MenuCanvas/MainMenuUI"));
  EXPECT_TRUE(active("MenuCanvas/Options/Quality/QualityRow/QualityHighlight"));
  expectHighlightOn(1);  // first launch: nothing stored

  ASSERT_TRUE(driver.tap("Quality2"));
  EXPECT_EQ(storedQualityOnDisk(), 2);
  EXPECT_EQ(qualityLevel(world), 2);
  expectHighlightOn(2);

  ASSERT_TRUE(driver.tap("BackButton"));
  EXPECT_TRUE(active("MenuCanvas/MainMenuUI"));
  EXPECT_FALSE(active("MenuCanvas/Options"));
  EXPECT_EQ(storedQualityOnDisk(), 2);  // leaving the options keeps the choice
  setQualityLevel(world, 0);            // as a later launch starts: the house must apply it

  const size_t logBefore = gameLog().lines().size();
  std::vector<std::string> steps;
  std::string last = walkIntoHouse(driver, [&](const std::string& step) {
    SCOPED_TRACE(step);
    steps.push_back(step);
    if (step == "loading intro") {
      EXPECT_EQ(world.activeSceneName(), "MainMenu");
      EXPECT_TRUE(active("MenuCanvas/LoadingScreen"));
    } else if (step == "intro") {
      EXPECT_EQ(world.activeSceneBuildIndex(), 1);
      EXPECT_TRUE(active("IntroCanvas/Panel1"));
      EXPECT_FALSE(active("IntroCanvas/Panel2"));
      EXPECT_FALSE(active("IntroCanvas/Panel3"));
      EXPECT_FALSE(active("IntroCanvas/LoadingScreen"));
      EXPECT_EQ(ads->count(AdCall::Show, "Interstitial_Android"), 1);
    } else if (step == "panel 2") {
      EXPECT_FALSE(active("IntroCanvas/Panel1"));
      EXPECT_TRUE(active("IntroCanvas/Panel2"));
    } else if (step == "panel 3") {
      EXPECT_FALSE(active("IntroCanvas/Panel2"));
      EXPECT_TRUE(active("IntroCanvas/Panel3"));
    } else if (step == "loading house") {
      EXPECT_EQ(world.activeSceneName(), "StartScreen");
      EXPECT_FALSE(active("IntroCanvas/Panel3"));
      EXPECT_FALSE(active("IntroCanvas/NextButton"));
      EXPECT_TRUE(active("IntroCanvas/LoadingScreen"));
    }
    return true;
  });
  EXPECT_EQ(last, "in house");
  EXPECT_EQ(steps.size(), 6u);
  EXPECT_EQ(world.activeSceneName(), "House");
  EXPECT_EQ(world.activeSceneBuildIndex(), 2);
  EXPECT_EQ(ads->count(AdCall::Show, "Interstitial_Android"), 1);
  EXPECT_EQ(qualityLevel(world), 2);
  EXPECT_EQ(ads->count(AdCall::Show, "Rewarded_Android"), 1);

  // The intro's advert lines: its own load at start, then the show and the next load at once.
  std::vector<std::string> intro(gameLog().lines().begin() + static_cast<long>(logBefore), gameLog().lines().end());
  ASSERT_GE(intro.size(), 3u);
  EXPECT_EQ(intro[0], "Loading Ad: Interstitial_Android");
  EXPECT_EQ(intro[1], "Showing Ad: Interstitial_Android");
  EXPECT_EQ(intro[2], "Loading Ad: Interstitial_Android");
}

TEST_F(MenuToHouse, GameOverInTheHouseThenRestartThenTheMainMenu) {
  ASSERT_EQ(walkIntoHouse(driver, [](const std::string&) { return true; }), "in house");
  const int rewarded = ads->count(AdCall::Show, "Rewarded_Android");

  // The stand-in volume in the hall's corner ends the game; the walk stops there, frozen.
  uint64_t latchFrame = 0, panelFrame = 0;
  driver.afterFrame = [&] {
    if (auto gm = world.findFirst<GameManager>(); gm && gm->isGameOver && !latchFrame)
      latchFrame = world.time().frameCount;
    if (Ref<SceneObject> p = world.findPath("HUD/GameOver"); p && p->activeSelf() && !panelFrame)
      panelFrame = world.time().frameCount;
  };
  // Until the house's own game-ending scares are placed, a stand-in volume is put a few
  // steps ahead of the player, and the player walks into it.
  auto endTheGame = [&] {
    Placement& body = world.findWithTag("Player")->placement();
    Vector3 ahead = body.position() + Vector3(body.forward().x, 0, body.forward().z).normalized() * 4;
    SceneObject& volume = world.createObject("StandInGameOver");
    volume.placement().setPosition(ahead + Vector3(0, 1.9f, 0));
    BoxCollider& box = volume.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2.5f, 3.8f, 2.5f};
    volume.addComponent<GameOverVolume>();
    driver.frames(1);
    driver.walkTo(ahead, 0.3f, 240);
    ASSERT_TRUE(world.findFirst<GameManager>()->isGameOver);
  };
  endTheGame();
  EXPECT_TRUE(world.findFirst<CameraShake>()->enabled());
  EXPECT_EQ(world.findFirst<FPSController>()->cameraSensitivity, 0);
  EXPECT_FALSE(world.findFirst<PlayerMovementScript>()->enabled());
  EXPECT_FALSE(active("Ambience"));
  // The panel 3 s after the frame that set the latch, at 1/60 s a frame.
  ASSERT_TRUE(driver.until([&] { return active("HUD/GameOver"); }, 400));
  EXPECT_EQ(panelFrame - latchFrame, 180u);
  EXPECT_EQ(ads->count(AdCall::Show, "Rewarded_Android"), rewarded + 1);

  ASSERT_TRUE(driver.tap("RestartButton"));
  EXPECT_EQ(world.activeSceneName(), "House");
  EXPECT_FALSE(world.findFirst<GameManager>()->isGameOver);
  EXPECT_FALSE(world.findFirst<CameraShake>()->enabled());
  EXPECT_FALSE(active("HUD/GameOver"));
  EXPECT_TRUE(active("Ambience"));
  EXPECT_EQ(ads->count(AdCall::Show, "Rewarded_Android"), rewarded + 2);

  endTheGame();
  driver.until([&] { return active("HUD/GameOver"); }, 200);
  ASSERT_TRUE(driver.tap("MainMenuButton"));
  EXPECT_EQ(world.activeSceneBuildIndex(), 0);
  EXPECT_TRUE(active("MenuCanvas/MainMenuUI"));
}

}  // namespace

// Adverts never change the game: with adverts on, off, or every advert failing, the way in
// and the first beats of the house play on the same frames and leave the player in the same
// place; with adverts off nothing about them is logged and no overlay is ever up.
TEST(AdvertsAndTheGame, OnOffOrFailingPlayTheSameGame) {
  enum class Adverts { On, Off, Failing };
  struct Run {
    std::vector<std::string> steps;  // "step @frame"
    Vector3 player;
    std::vector<std::string> advertLines;
    bool overlaySeen = false;
  };
  auto play = [](Adverts mode) {
    World world;
    Driver driver{world};
    gameLog().capture(true);
    gameLog().clear();
    world.setSettings(std::make_unique<Settings>(test::tempDir("adverts") + "/settings.json"));
    if (mode == Adverts::Off) world.settings().setInt(Ads::kAdvertsSetting, 0);
    auto recording = std::make_unique<RecordingAdService>();
    if (mode == Adverts::Failing) recording->failEverything = AdError::Offline;
    Ads::setService(world, std::move(recording));
    world.setBuildList(buildList());
    world.loadSceneNow(assets::resolve(world.buildList()[0]), 0);
    Run run;
    driver.afterFrame = [&] { run.overlaySeen |= Ads::advertShowing(world); };
    auto onStep = [&](const std::string& step) {
      run.steps.push_back(step + " @" + std::to_string(driver.framesRun()));
      return step != "cleaver collected";
    };
    EXPECT_EQ(walkIntoHouse(driver, onStep), "in house");
    EXPECT_EQ(walkHouse(driver, onStep), "cleaver collected");
    run.player = world.findWithTag("Player")->placement().position();
    for (const std::string& l : gameLog().lines())
      if (l.find("Ad") != std::string::npos) run.advertLines.push_back(l);
    gameLog().capture(false);
    gameLog().clear();
    return run;
  };
  Run on = play(Adverts::On), off = play(Adverts::Off), failing = play(Adverts::Failing);
  EXPECT_FALSE(on.advertLines.empty());
  EXPECT_TRUE(off.advertLines.empty()) << off.advertLines.front();
  EXPECT_FALSE(off.overlaySeen);
  for (const Run* r : {&off, &failing}) {
    EXPECT_EQ(r->steps, on.steps);
    EXPECT_EQ(r->player, on.player);
  }
}
