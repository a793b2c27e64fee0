/*
 * Runs a World frame by frame and checks when a requested scene replaces the current one and what
 * lives through it. Requests by index, by name or in the background take effect at the end of a
 * frame, while loadSceneNow switches on the spot. SceneFolder supplies scene files whose list
 * order gives the build indices, and SceneClock logs clock readings into a vector owned by the
 * test. A scene that cannot be loaded must leave the old one running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/FieldCodecs.h"
#include "tests/core/Recorder.h"
#include "tests/core/TempDir.h"

namespace hw {
// Notes the game clock and the time since the scene loaded at its creation and every frame.
struct SceneClock : Behaviour {
  struct Reading {
    std::string label;
    const char* moment;
    uint64_t frame;
    double time;
    float sinceLoad;
  };
  // Shared by the clocks of both scenes and owned by the test. It must be set before the first
  // load, since awake() already records, and cleared before the vector goes away; null turns
  // recording off.
  static inline std::vector<Reading>* readings = nullptr;
  std::string label;
  void awake() override { note("awake"); }
  void update() override { note("update"); }
  void note(const char* moment) {
    const GameTime& t = world().time();
    if (readings) readings->push_back({label, moment, t.frameCount, t.time, t.timeSinceSceneLoad()});
  }
};
HW_REGISTER(SceneClock) { t.field("label", &SceneClock::label); }
}  // namespace hw

using namespace hw;

namespace {
constexpr float kDt = 1.0f / 60;

struct SceneFolder {
  std::string dir;
  SceneFolder() {
    dir = hw::test::tempDir("switch");
    write("menu.json", R"({"name": "MainMenu", "objects": [{"name": "Menu", "components": [{"type": "Recorder"}]}]})");
    write("intro.json", R"({"name": "StartScreen", "objects": [{"name": "Intro"}]})");
    write("house.json", R"({"name": "House", "objects": [{"name": "Hall"}]})");
  }
  // Replaces a file of the same name, which is how one test swaps in a broken house.json.
  void write(const std::string& f, const std::string& text) { std::ofstream(dir + "/" + f) << text; }
  std::vector<std::string> list() const { return {dir + "/menu.json", dir + "/intro.json", dir + "/house.json"}; }
};

struct LongWait : Behaviour {
  bool resumed = false;
  Sequence run() {
    // At 1/60 second a frame, 0.05 seconds is about three frames, so the sequence is still waiting
    // when the scene switches after one. Resuming it later would write to a destroyed component.
    co_await wait(0.05f);
    resumed = true;
  }
};
}  // namespace

TEST(SceneSwitch, LoadingByIndexSwitchesAtTheEndOfTheFrameKeepingKeptObjects) {
  SceneFolder f;
  World w;
  w.setBuildList(f.list());
  w.loadSceneNow(f.list()[0], 0);
  EXPECT_EQ(w.activeSceneBuildIndex(), 0);
  SceneObject& kept = w.createObject("Ads");
  kept.setTag("Admanager");
  kept.keepAcrossLoads();
  LongWait& waiter = w.find("Menu")->addComponent<LongWait>();
  waiter.startSequence(waiter.run());
  // The plain reference dangles after the switch; the Ref turns false instead and can still be
  // asked.
  Ref<LongWait> waiterRef(waiter);

  // The name is the one inside intro.json, not the file's name.
  w.loadScene("StartScreen");
  EXPECT_NE(w.find("Menu"), nullptr);  // the rest of the frame still sees the old scene
  w.frame(kDt);
  EXPECT_EQ(w.find("Menu"), nullptr);
  EXPECT_NE(w.find("Intro"), nullptr);
  // Compares addresses: the same object must survive, not a copy of it.
  EXPECT_EQ(w.findWithTag("Admanager"), &kept);
  EXPECT_EQ(w.activeSceneBuildIndex(), 1);
  EXPECT_EQ(w.activeSceneName(), "StartScreen");
  EXPECT_EQ(w.liveSequenceCount(), 0u);  // the old scene's sequences ended with it
  EXPECT_FALSE(waiterRef);
}

TEST(SceneSwitch, ABackgroundLoadWaitsAtExactlyPointNineUntilAllowed) {
  SceneFolder f;
  World w;
  w.setBuildList(f.list());
  w.loadSceneNow(f.list()[0], 0);
  auto handle = w.loadSceneInBackground(2);
  // Set before any frame runs, as the switch would otherwise go ahead once loading is done.
  handle->allowSceneActivation = false;
  // The same handle comes back and its target stays scene 2, as the appearance of "Hall" later
  // confirms.
  EXPECT_EQ(w.loadSceneInBackground(1), handle);  // a second request is ignored
  for (int i = 0; i < 5; ++i) w.frame(kDt);
  EXPECT_EQ(handle->progress(), 0.9f);
  EXPECT_FALSE(handle->isDone());
  EXPECT_NE(w.find("Menu"), nullptr);

  handle->allowSceneActivation = true;
  w.frame(kDt);
  EXPECT_TRUE(handle->isDone());
  EXPECT_NE(w.find("Hall"), nullptr);
  EXPECT_EQ(w.activeSceneBuildIndex(), 2);
  EXPECT_EQ(handle->progress(), 1.0f);
}

TEST(SceneSwitch, ABrokenSceneInTheBuildListLeavesTheOldSceneRunning) {
  SceneFolder f;
  f.write("house.json", R"({"objects": [{"name": "Hall", "components": [{"type": "Nope"}]}]})");
  World w;
  diagnostics().capture(true);
  w.setBuildList(f.list());
  w.loadSceneNow(f.list()[0], 0);
  w.loadScene(2);
  // The list has three entries, so 7 names no scene. Each of the two requests must give one
  // message.
  w.loadScene(7);
  w.frame(kDt);
  EXPECT_NE(w.find("Menu"), nullptr);
  EXPECT_EQ(diagnostics().lines().size(), 2u);
  // The diagnostics are not part of this World, so capturing is ended and the lines dropped for
  // the tests that follow.
  diagnostics().capture(false);
  diagnostics().clear();
}

// Quarter-second frames keep every clock exact. The time since the scene loaded is zero at
// the switch (in the new scene's creation moments) and one frame more in each later frame;
// game time runs on untouched.
TEST(SceneSwitch, TimeSinceTheSceneLoadedStartsAgainAtTheSwitch) {
  struct Case {
    const char* how;  // asked for in frame 3's every-frame step, or after frame 3
    double switchTime;
    uint64_t firstFrame;  // the new scene's first every-frame step
  };
  // Frames count from 0 and frame n runs at time 0.25 * (n + 1). A switch at the end of frame 3
  // thus falls at 1.0, and one at the end of frame 5 at 1.5.
  const Case cases[] = {
      {"by index", 1.0, 4},
      {"by name", 1.0, 4},
      {"in the background", 1.5, 6},  // prepared in frame 4, switched at the end of frame 5
      {"now, between frames", 1.0, 4},
  };
  for (const Case& c : cases) {
    const std::string how = c.how;
    SceneFolder f;
    f.write("before.json", R"({"name": "Before", "objects": [{"name": "Old",
      "components": [{"type": "SceneClock", "label": "old"}]}]})");
    f.write("after.json", R"({"name": "After", "objects": [{"name": "New",
      "components": [{"type": "SceneClock", "label": "new"}]}]})");
    std::vector<SceneClock::Reading> readings;
    SceneClock::readings = &readings;
    World w;
    w.setBuildList({f.dir + "/before.json", f.dir + "/after.json"});
    w.loadSceneNow(f.dir + "/before.json", 0);
    SceneObject& switcher = w.createObject("Switcher");
    // Without this the switcher would go with the old scene, though it is created outside any
    // file.
    switcher.keepAcrossLoads();
    switcher.addComponent<test::Recorder>().onUpdate = [&](test::Recorder&) {
      // The callback runs in each frame, so this limits it to a single request.
      if (w.time().frameCount != 3) return;
      if (how == "by index") w.loadScene(1);
      if (how == "by name") w.loadScene("After");
      if (how == "in the background") w.loadSceneInBackground(1);
    };
    for (int i = 0; i < 4; ++i) w.frame(0.25f);
    if (how == "now, between frames") w.loadSceneNow(f.dir + "/after.json", 1);
    for (int i = 0; i < 4; ++i) w.frame(0.25f);
    SceneClock::readings = nullptr;

    std::vector<std::string> seen;
    for (const auto& r : readings) {
      std::string at = r.label + " " + r.moment + "@" + std::to_string(r.frame);
      seen.push_back(at);
      // The old scene loaded at game time 0: both clocks agree until it goes.
      double since = r.label == "old" ? r.time : r.time - c.switchTime;
      EXPECT_EQ(static_cast<double>(r.sinceLoad), since) << how << ": " << at;
      if (r.label == "new" && std::string(r.moment) == "update") {
        // For a switch at 1.0 the first update is in frame 4 and gives 0.25 * (4 - 4 + 1) = 0.25;
        // frame 7 gives 1.0.
        EXPECT_EQ(since, 0.25 * static_cast<double>(r.frame - c.firstFrame + 1)) << how << ": " << at;
      }
    }
    // The first reading from the new scene must be its awake, taken at the switch time with the
    // scene clock at zero.
    const auto awake = std::find_if(readings.begin(), readings.end(), [](const auto& r) { return r.label == "new"; });
    EXPECT_TRUE(awake != readings.end() && std::string(awake->moment) == "awake" && awake->time == c.switchTime &&
                awake->sinceLoad == 0.0f)
        << how;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "new update@" + std::to_string(c.firstFrame)), 1) << how;
    // The old scene must not get an update in the frame where the new one has its first.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "old update@" + std::to_string(c.firstFrame)), 0) << how;
    EXPECT_EQ(w.activeSceneName(), "After") << how;
  }
}
