// The main menu and the intro in small scenes of plain objects: the quality highlight and the
// stored setting, the panels' pages, and the background loads, which start once however
// often play (or the intro's load button) is pressed while one runs.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ads/Ads.h"
#include "engine/ads/RecordingAdService.h"
#include "engine/render/Graphics.h"
#include "game/flow/IntroScene.h"
#include "game/flow/MainMenu.h"
#include "game/flow/PlayerSettings.h"
#include "tests/core/TempDir.h"

namespace hw {
namespace {

// The fixture writes three scene files, launches a fresh World at one of their build indexes and
// calls the menu's or intro's operations directly in place of button presses. Frames are stepped
// by hand, so a load's length is a count of frames, and the tests compare scene names, active
// flags and the number of live sequences. Build order matters: the menu is 0, the intro 1 and the
// empty scene 2, and play leads from 0 to 1, the intro from 1 to 2. Diagnostics are captured
// during a test, and any still held at its end fail it.
constexpr float kFrame = 1.0f / 60;

// The three quality buttons differ only in x (10, 20, 30), so the highlight's x alone tells which
// button it sits on.
constexpr const char* kMenu = R"({"name": "MainMenu", "objects": [
  {"name": "Menu", "components": [{"type": "MainMenu", "MainMenuUI": "UI", "options": "Options",
    "backgroundImg": "Highlight", "graphicsTransf": ["Q0", "Q1", "Q2"], "loadingScreenObj": "Loading"}]},
  {"name": "UI"}, {"name": "Options", "active": false}, {"name": "Highlight", "active": false},
  {"name": "Q0", "position": [10, 0, 0]}, {"name": "Q1", "position": [20, 0, 0]},
  {"name": "Q2", "position": [30, 0, 0]}, {"name": "Loading", "active": false}]})";

// Only P0 starts active. The scene's own name, StartScreen, is what framesUntil waits for, not the
// file name intro.json.
constexpr const char* kIntro = R"({"name": "StartScreen", "objects": [
  {"name": "Ads", "components": [{"type": "KovexInterstatialAds"}]},
  {"name": "Intro", "components": [{"type": "IntroScene", "loadingScreenObj": "Loading",
    "panels": ["P0", "P1", "P2"], "button": "Button"}]},
  {"name": "P0"}, {"name": "P1", "active": false}, {"name": "P2", "active": false}, {"name": "Button"},
  {"name": "Loading", "active": false}]})";

constexpr const char* kNext = R"({"name": "Next", "objects": []})";

class Menus : public ::testing::Test {
 protected:
  std::string dir;
  std::unique_ptr<World> world;
  // Non-owning: launch hands the service itself to Ads::setService and sets this pointer anew each
  // time.
  RecordingAdService* ads = nullptr;

  void SetUp() override {
    diagnostics().capture(true);
    gameLog().capture(true);
    dir = test::tempDir("menus");
    std::ofstream(dir + "/menu.json") << kMenu;
    std::ofstream(dir + "/intro.json") << kIntro;
    std::ofstream(dir + "/next.json") << kNext;
  }
  void TearDown() override {
    // The captured lines have to be read before they are cleared, and clearing keeps them from
    // failing the next test.
    for (auto& l : diagnostics().lines()) ADD_FAILURE() << "diagnostic: " << l;
    diagnostics().capture(false);
    diagnostics().clear();
    gameLog().capture(false);
    gameLog().clear();
  }
  // A fresh run starting in build index `index`, stored settings as given.
  void launch(int index, std::optional<int> storedQuality = std::nullopt) {
    // Replacing the world lets one test launch several times. The advert service and the stored
    // quality go in before the scene loads, because the intro's advert request and the highlight's
    // place are checked straight after launch.
    world = std::make_unique<World>();
    auto recording = std::make_unique<RecordingAdService>();
    ads = recording.get();
    Ads::setService(*world, std::move(recording));
    // Without a value the key stays unwritten, which is not the same as storing 0: the highlight
    // then starts at 20 instead of 10.
    if (storedQuality) world->settings().setInt(settings::kQuality, *storedQuality);
    world->setBuildList({dir + "/menu.json", dir + "/intro.json", dir + "/next.json"});
    world->loadSceneNow(world->buildList()[static_cast<size_t>(index)], index);
    frames(1);
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) world->frame(kFrame);
  }
  // The name must exist in the loaded scene, as the result is dereferenced directly. Inactive
  // objects have to be found too, since active() asks about them.
  SceneObject& object(const std::string& name) { return *world->findPath(name); }
  bool active(const std::string& name) { return object(name).activeSelf(); }
  float highlightX() { return object("Highlight").placement().position().x; }
  MainMenu& menu() { return *world->findFirst<MainMenu>(); }
  IntroScene& intro() { return *world->findFirst<IntroScene>(); }
  // Frames run until the scene named `name` is active.
  int framesUntil(const std::string& name) {
    // The name is checked before each frame, so the result is the number of frames run: 0 if the
    // scene is already active, 29 at most, and -1 if it was not seen by then.
    for (int k = 0; k < 30; ++k) {
      if (world->activeSceneName() == name) return k;
      frames(1);
    }
    return -1;
  }
};

TEST_F(Menus, TheHighlightStartsOnTheStoredQualityButton) {
  const struct {
    std::optional<int> stored;
    float x;
  } cases[] = {{std::nullopt, 20}, {0, 10}, {2, 30}, {7, 30}, {-4, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "first launch");
    launch(0, c.stored);
    EXPECT_FLOAT_EQ(highlightX(), c.x);
  }
}

TEST_F(Menus, AQualityButtonStoresItsLevelAtOnceAndMovesTheHighlightOnlyForTheThreeLevels) {
  launch(0);
  menu().Options();
  EXPECT_TRUE(active("Options"));
  EXPECT_TRUE(active("Highlight"));
  EXPECT_FALSE(active("UI"));
  const struct {
    int index;
    float highlightX;
    int quality;
  } cases[] = {{0, 10, 0}, {2, 30, 2}, {5, 30, 2}, {-1, 30, 0}, {1, 20, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    menu().GraphicsSettings(c.index);
    // The number is stored as given, even 5 or -1; only reading it as a level clamps it. The
    // default 99 is in no row, so a missing write would show.
    EXPECT_EQ(world->settings().getInt(settings::kQuality, 99), c.index);
    EXPECT_FLOAT_EQ(highlightX(), c.highlightX);
    EXPECT_EQ(qualityLevel(*world), c.quality);
  }
  menu().GraphicsSettings(2);
  menu().BackBtn();
  EXPECT_FALSE(active("Options"));
  EXPECT_FALSE(active("Highlight"));
  EXPECT_TRUE(active("UI"));
  EXPECT_EQ(world->settings().getInt(settings::kQuality, 99), 2);  // leaving does not undo it
}

TEST_F(Menus, QuitLogsAfterAskingAndThePrivacyPageOpensThroughThePlatform) {
  launch(0);
  menu().Exit();
  EXPECT_TRUE(world->app().quitRequested());
  ASSERT_FALSE(gameLog().lines().empty());
  EXPECT_EQ(gameLog().lines().back(), "Quit");
  menu().Privacy();
  const std::string& url = world->app().lastOpenedUrl();
  // The expected ending is 19 characters long. A shorter address would make the unsigned
  // subtraction below wrap round, so the length is asserted first.
  ASSERT_GE(url.size(), 19u);
  EXPECT_EQ(url.substr(url.size() - 19), "/privacy-and-policy");
}

// The switch comes as many frames after the first press as with one press alone, the loading
// screen stays up until then, and only one sequence polls the load.
TEST_F(Menus, ASecondPlayWhileTheIntroLoadsIsIgnored) {
  launch(0);
  menu().Play();
  EXPECT_TRUE(active("Loading"));
  const int single = framesUntil("StartScreen");
  // Rules out both 0, a switch with no frame run, and -1, no switch at all.
  ASSERT_GT(single, 0);

  // The number of frames run between the two presses; with 0 both fall in the same frame.
  for (int again : {0, 1, 2}) {
    SCOPED_TRACE(again);
    launch(0);
    menu().Play();
    frames(again);
    menu().Play();
    EXPECT_EQ(world->liveSequenceCount(), 1u);
    EXPECT_TRUE(active("Loading"));
    // Frames before the second press plus frames after it must equal the undisturbed load. If
    // single were 5 and again 2, 3 frames would have to remain; a restarted load would take
    // longer.
    EXPECT_EQ(framesUntil("StartScreen") + again, single);
  }
}

TEST_F(Menus, TheIntroAsksForOneInterstitialAndPagesThreePanelsThenLoadsOnce) {
  launch(1);
  EXPECT_EQ(ads->count(AdCall::Show, "Interstitial_Android"), 1);
  const struct {
    bool p0, p1, p2, button, loading;
    int i;
  } after[] = {{false, true, false, true, false, 1},
               {false, false, true, true, false, 2},
               {false, false, false, false, true, 3},
               {false, false, false, false, true, 3}};
  for (size_t k = 0; k < std::size(after); ++k) {
    SCOPED_TRACE(k + 1);
    intro().NextPanel();
    const auto& s = after[k];
    EXPECT_EQ(active("P0"), s.p0);
    EXPECT_EQ(active("P1"), s.p1);
    EXPECT_EQ(active("P2"), s.p2);
    EXPECT_EQ(active("Button"), s.button);
    EXPECT_EQ(active("Loading"), s.loading);
    EXPECT_EQ(intro().i, s.i);
    EXPECT_EQ(world->liveSequenceCount(), s.loading ? 1u : 0u);
  }
  EXPECT_GT(framesUntil("Next"), 0);
  EXPECT_EQ(world->activeSceneBuildIndex(), 2);
}

TEST_F(Menus, TheLastPanelAfterTheIntrosLoadButtonStartsNoSecondLoad) {
  launch(1);
  intro().LoadScreenExample();
  // Measures the load button alone, then launches again and presses it, so the rest of the test
  // works on a load that has only just begun.
  const int single = [&] {
    int n = framesUntil("Next");
    launch(1);
    intro().LoadScreenExample();
    return n;
  }();
  // Three presses page past the last panel, where a load would normally start. No frame runs in
  // between, so the count below can be compared with single directly.
  for (int k = 0; k < 3; ++k) intro().NextPanel();
  EXPECT_FALSE(active("Button"));
  EXPECT_FALSE(active("P2"));
  EXPECT_EQ(world->liveSequenceCount(), 1u);
  EXPECT_EQ(framesUntil("Next"), single);
}

}  // namespace
}  // namespace hw
