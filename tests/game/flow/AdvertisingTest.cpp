// The advert behaviours in small scenes: their log lines in order, the one initialiser kept
// across loads, identifiers by platform and from the settings, failures only logged, and
// nothing at all with adverts off.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/World.h"
#include "engine/ads/Ads.h"
#include "engine/ads/OfflineAdService.h"
#include "engine/ads/RecordingAdService.h"
#include "game/flow/KovexAdManager.h"
#include "game/flow/KovexAds.h"
#include "game/flow/KovexInterstatialAds.h"
#include "game/flow/KovexRewardedAds.h"
#include "tests/core/TempDir.h"

using namespace hw;

namespace {

constexpr float kFrame = 1.0f / 60;

// The initialiser object of the menu and an ad unit behaviour per kind, as scenes hold them.
constexpr const char* kScene = R"({"name": "Ads", "objects": [
  {"name": "Admanager", "tag": "Admanager", "components": [{"type": "KovexAds"}, {"type": "KovexAdManager"}]},
  {"name": "Systems", "components": [{"type": "KovexRewardedAds"}, {"type": "KovexInterstatialAds"}]}]})";

class AdvertisingTest : public ::testing::Test {
 protected:
  World world;
  RecordingAdService* service = nullptr;
  std::string sceneFile;

  void SetUp() override {
    auto recording = std::make_unique<RecordingAdService>();
    service = recording.get();
    Ads::setService(world, std::move(recording));
    sceneFile = writeScene(kScene);
    gameLog().capture(true);
    gameLog().clear();
  }
  void TearDown() override {
    gameLog().capture(false);
    gameLog().clear();
  }
  std::string writeScene(const std::string& text) {
    std::string path = test::tempDir("ads") + "/scene.json";
    std::ofstream(path) << text;
    return path;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.frame(kFrame);
  }
  std::vector<std::string> log() const { return gameLog().lines(); }
  KovexRewardedAds& rewarded() { return *world.findFirst<KovexRewardedAds>(); }
  KovexInterstatialAds& interstitial() { return *world.findFirst<KovexInterstatialAds>(); }
};

TEST_F(AdvertisingTest, TheLogLinesComeInOrderAndACompletedRewardLoadsOnceMore) {
  world.loadSceneNow(sceneFile);
  step(3);
  // Initialised on creation, answered in the first frame's Callbacks stage, before the starts.
  EXPECT_EQ(log(), (std::vector<std::string>{"Kovex Ads initialization complete.", "Loading Ad: Rewarded_Android",
                                             "Loading Ad: Interstitial_Android", "Ad Loaded: Rewarded_Android"}));
  EXPECT_EQ(service->count(AdCall::Initialize, "5120843"), 1) << "the second initialiser asked the service";

  gameLog().clear();
  rewarded().ShowAd();
  interstitial().ShowAd();
  step(4);
  EXPECT_EQ(log(),
            (std::vector<std::string>{
                "Loading Ad: Rewarded_Android", "Showing Ad: Interstitial_Android", "Loading Ad: Interstitial_Android",
                // answers in the order they were asked for; one advert at a time
                "Ad Loaded: Rewarded_Android",
                "Error showing Ad Unit Interstitial_Android: ALREADY_SHOWING - another advert is on screen",
                "Kovex Ads Rewarded Ad Completed", "Ad Loaded: Rewarded_Android"}));
  // Start, the show's own load, and the load after completion: two in flight at once.
  EXPECT_EQ(service->count(AdCall::Load, "Rewarded_Android"), 3);
}

TEST_F(AdvertisingTest, ASkippedOrFailedAdvertIsOnlyLogged) {
  struct Case {
    const char* name;
    void (*script)(RecordingAdService&);
    std::vector<std::string> expected;  // after the scene's own first lines
  };
  const Case cases[] = {
      {"skipped",
       [](RecordingAdService& s) { s.completion = AdCompletion::Skipped; },
       {"Loading Ad: Rewarded_Android", "Ad Loaded: Rewarded_Android"}},
      {"nothing to show",
       [](RecordingAdService& s) {
         s.loadAnswers = {{AdError::NoFill, "none", 0}, {}, {}, {}};
       },
       {"Loading Ad: Rewarded_Android",
        "Error showing Ad Unit Rewarded_Android: NOT_LOADED - no advert of "
        "\"Rewarded_Android\" is loaded",
        "Ad Loaded: Rewarded_Android"}},
      {"every call failing",
       [](RecordingAdService& s) { s.failEverything = AdError::Offline; },
       {"Loading Ad: Rewarded_Android",
        "Error showing Ad Unit Rewarded_Android: NOT_INITIALIZED - the ad service is not initialised",
        "Error loading Ad Unit Rewarded_Android: NOT_INITIALIZED - the ad service is not initialised"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    auto recording = std::make_unique<RecordingAdService>();
    c.script(*recording);
    Ads::setService(w, std::move(recording));
    w.loadSceneNow(sceneFile);
    for (int i = 0; i < 3; ++i) w.frame(kFrame);
    gameLog().clear();
    w.findFirst<KovexRewardedAds>()->ShowAd();
    for (int i = 0; i < 4; ++i) w.frame(kFrame);
    EXPECT_EQ(log(), c.expected);
  }
  // The failing run's first lines.
  World w;
  auto recording = std::make_unique<RecordingAdService>();
  recording->failEverything = AdError::Offline;
  Ads::setService(w, std::move(recording));
  gameLog().clear();
  w.loadSceneNow(sceneFile);
  for (int i = 0; i < 3; ++i) w.frame(kFrame);
  EXPECT_EQ(log(), (std::vector<std::string>{
                       "Kovex Ads Initialization Failed: OFFLINE - scripted failure", "Loading Ad: Rewarded_Android",
                       "Loading Ad: Interstitial_Android",
                       "Error loading Ad Unit Rewarded_Android: NOT_INITIALIZED - the ad service is not initialised",
                       "Error loading Ad Unit: Interstitial_Android - NOT_INITIALIZED - the ad service is not "
                       "initialised"}));
}

// Coming back to the initialiser's scene: the copy initialises again and is gone at the end
// of that frame; the first one lives on.
TEST_F(AdvertisingTest, OnlyTheFirstInitialiserSurvivesSceneLoads) {
  world.loadSceneNow(sceneFile);
  step(2);
  Ref<SceneObject> first = world.find("Admanager");
  world.loadSceneNow(sceneFile);
  std::vector<Ref<SceneObject>> managers;
  world.findAllWithTag("Admanager", managers);
  EXPECT_EQ(managers.size(), 2u);
  EXPECT_EQ(service->count(AdCall::Initialize), 2);
  step();
  managers.clear();
  world.findAllWithTag("Admanager", managers);
  ASSERT_EQ(managers.size(), 1u);
  EXPECT_EQ(managers[0], first);
}

// On iOS the iOS identifiers are used; an empty game identifier is handed to the service as
// it is and its refusal only logged.
TEST_F(AdvertisingTest, OnIosAnEmptyGameIdentifierIsPassedOnAndItsFailureLogged) {
  world.app().setPlatform(RuntimePlatform::IPhone);
  world.loadSceneNow(sceneFile);
  step(3);
  ASSERT_EQ(service->count(AdCall::Initialize), 1);
  EXPECT_EQ(service->calls[0].id, "");
  EXPECT_EQ(world.findFirst<KovexAds>()->_gameId, "");
  EXPECT_EQ(log(), (std::vector<std::string>{"Kovex Ads Initialization Failed: EMPTY_GAME_ID - the game identifier is "
                                             "empty",
                                             "Loading Ad: Rewarded_iOS", "Loading Ad: Interstitial_iOS",
                                             "Error loading Ad Unit Rewarded_iOS: NOT_INITIALIZED - the ad service is "
                                             "not initialised",
                                             "Error loading Ad Unit: Interstitial_iOS - NOT_INITIALIZED - the ad "
                                             "service is not initialised"}));
}

// Stored identifiers replace the built-in defaults, not a scene's own values.
TEST_F(AdvertisingTest, StoredIdentifiersReplaceTheDefaultsButNotASceneValue) {
  world.settings().setString(Ads::settingKey(Ads::Identifier::AndroidGameId), "7000001");
  world.settings().setString(Ads::settingKey(Ads::Identifier::RewardedAndroid), "Rewarded_Store");
  world.settings().setString(Ads::settingKey(Ads::Identifier::InterstitialAndroid), "Interstitial_Store");
  world.loadSceneNow(writeScene(R"({"name": "Ads", "objects": [
    {"name": "Admanager", "tag": "Admanager", "components": [{"type": "KovexAds"}]},
    {"name": "Systems", "components": [{"type": "KovexRewardedAds"},
      {"type": "KovexInterstatialAds", "_androidAdUnitId": "Interstitial_Scene"}]}]})"));
  step(3);
  EXPECT_EQ(world.findFirst<KovexAds>()->_gameId, "7000001");
  EXPECT_EQ(rewarded()._adUnitId, "Rewarded_Store");
  EXPECT_EQ(interstitial()._adUnitId, "Interstitial_Scene");
  EXPECT_TRUE(gameLog().contains("Ad Loaded: Rewarded_Store"));
  EXPECT_TRUE(
      gameLog().contains("Error loading Ad Unit: Interstitial_Scene - UNKNOWN_AD_UNIT - this game has no ad "
                         "unit \"Interstitial_Scene\""));
}

TEST_F(AdvertisingTest, WithAdvertsOffNothingAboutAdvertsIsLoggedOrAsked) {
  Ads::setEnabled(world, false);
  world.loadSceneNow(sceneFile);
  step(3);
  rewarded().ShowAd();
  interstitial().ShowAd();
  rewarded().LoadAd();
  world.findFirst<KovexAds>()->InitializeAds();
  step(10);
  EXPECT_TRUE(log().empty()) << log().front();
  EXPECT_TRUE(service->calls.empty());
  EXPECT_FALSE(Ads::advertShowing(world));
}

}  // namespace
