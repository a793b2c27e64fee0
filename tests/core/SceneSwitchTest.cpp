#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/core/Recorder.h"
#include "tests/core/TempDir.h"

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
  void write(const std::string& f, const std::string& text) { std::ofstream(dir + "/" + f) << text; }
  std::vector<std::string> list() const { return {dir + "/menu.json", dir + "/intro.json", dir + "/house.json"}; }
};

struct LongWait : Behaviour {
  bool resumed = false;
  Sequence run() {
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
  Ref<LongWait> waiterRef(waiter);

  w.loadScene("StartScreen");
  EXPECT_NE(w.find("Menu"), nullptr);  // the rest of the frame still sees the old scene
  w.frame(kDt);
  EXPECT_EQ(w.find("Menu"), nullptr);
  EXPECT_NE(w.find("Intro"), nullptr);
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
  handle->allowSceneActivation = false;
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
  w.loadScene(7);
  w.frame(kDt);
  EXPECT_NE(w.find("Menu"), nullptr);
  EXPECT_EQ(diagnostics().lines().size(), 2u);
  diagnostics().capture(false);
  diagnostics().clear();
}
