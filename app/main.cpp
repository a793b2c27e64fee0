// The hushwood executable: the game in a window, or headless with a fixed frame time, a
// seed and a scripted input.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "core/SceneLoader.h"
#include "core/World.h"
#include "engine/ads/Ads.h"
#include "engine/ads/RecordingAdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/demo/Driver.h"
#include "game/demo/Walkthrough.h"
#include "game/flow/PlayerSettings.h"
#include "game/player/StartPoints.h"

using namespace hw;

namespace {

constexpr long kDefaultHeadlessFrames = 600;

std::vector<std::string> readBuildList() {
  std::string path = assets::resolve("scenes/build.json");
  std::ifstream in(path);
  if (!in) throw SceneError(path + ": cannot open the build list");
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_array()) throw SceneError(path + ": the build list must be a JSON list of scene files");
  std::vector<std::string> files;
  for (auto& e : j) {
    if (!e.is_string()) throw SceneError(path + ": every build list entry must be a scene file name");
    files.push_back(e.get<std::string>());
  }
  return files;
}

struct StartScene {
  std::string file;
  int buildIndex;
};

// --scene takes a build index, a scene name from the build list or a path to a .json file.
StartScene startScene(World& world, const std::string& scene, int buildIndex) {
  if (buildIndex >= 0) {
    if (static_cast<size_t>(buildIndex) >= world.buildList().size())
      throw UsageError("--scene " + scene + ": the build list has " + std::to_string(world.buildList().size()) +
                       " scenes");
    return {assets::resolve(world.buildList()[static_cast<size_t>(buildIndex)]), buildIndex};
  }
  if (scene.size() > 5 && scene.substr(scene.size() - 5) == ".json") return {scene, -1};
  int index = world.buildIndexOf(scene);
  if (index < 0) throw UsageError("--scene " + scene + ": no scene of that name in the build list");
  return {assets::resolve(world.buildList()[static_cast<size_t>(index)]), index};
}

// Every output is tried before the run starts, so a run of minutes does not end in a file
// that cannot be written; each failure is one message naming the file.
bool outputsWritable(const Options& opt) {
  auto check = [](const char* what, const std::string& path) {
    std::string problem = outputProblem(path);
    if (!problem.empty())
      std::fprintf(stderr, "hushwood: cannot write the %s \"%s\": %s\n", what, path.c_str(), problem.c_str());
    return problem.empty();
  };
  if (!opt.screenshotFile.empty() && !check("screenshot", opt.screenshotFile)) return false;
  if (!opt.audioOutFile.empty() && !check("sound", opt.audioOutFile)) return false;
  if (!opt.demoShotsDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(opt.demoShotsDir, ec);
    if (ec) {
      std::fprintf(stderr, "hushwood: cannot make the folder \"%s\" for the demo pictures: %s\n",
                   opt.demoShotsDir.c_str(), ec.message().c_str());
      return false;
    }
    if (!check("demo pictures into", opt.demoShotsDir + "/01-in-the-hall.png")) return false;
  }
  if (!opt.logFile.empty()) {
    if (!check("log file", opt.logFile)) return false;
    if (!gameLog().openFile(opt.logFile)) {
      std::fprintf(stderr, "hushwood: cannot write the log file \"%s\": %s\n", opt.logFile.c_str(),
                   std::strerror(errno));
      return false;
    }
  }
  return true;
}

// Thrown from the frame hook when --frames ends a demo before its last step.
struct FramesSpent {};

// Plays the way into the house from the main menu, then the house from the main door to the
// fuse room (in the test house, its first puzzle), by itself through the real input path,
// showing every frame, for at most `frames` frames (-1: to the end). False when it failed.
bool runDemo(World& world, Platform& platform, float dt, long frames, const std::string& shotsDir, bool& windowClosed) {
  Driver driver(world, dt);
  driver.afterFrame = [&] {
    if (!platform.pumpEvents()) windowClosed = true;
    platform.present();
    if (frames >= 0 && driver.framesRun() >= frames) throw FramesSpent{};
  };
  if (frames == 0) return true;
  int shot = 0;
  bool shotFailed = false;
  auto onStep = [&](const std::string& step) {
    std::fprintf(stderr, "demo: %s (frame %d)\n", step.c_str(), driver.framesRun());
    if (!shotsDir.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "%02d-", ++shot);
      std::string file = step;
      for (char& c : file)
        if (c == ' ') c = '-';
      // The platform names the file and the reason.
      if (!platform.writeScreenshot(shotsDir + "/" + name + file + ".png")) shotFailed = true;
    }
    return !windowClosed && !shotFailed;
  };
  std::string last;
  // The test house (a scene file with no start points) plays its first puzzle instead.
  const bool testHouse = world.activeSceneBuildIndex() < 0 && !world.find("StartPoints");
  const std::string end = testHouse ? kFirstPuzzleLastStep : std::end(kHouseSteps)[-1];
  try {
    if (testHouse) {
      last = walkFirstPuzzle(driver, onStep);
    } else {
      // Started in the main menu: in through the intro first, as a player would.
      last = world.activeSceneBuildIndex() == 0 ? walkIntoHouse(driver, onStep) : "in house";
      if (last == "in house") last = walkHouse(driver, onStep);
    }
  } catch (const FramesSpent&) {
    return true;
  }
  if (shotFailed) return false;
  if (last != end) {
    std::fprintf(stderr, "hushwood: the demo stopped after \"%s\"\n", last.empty() ? "(nothing)" : last.c_str());
    return windowClosed;
  }
  return true;
}

// Writes what the run leaves behind; 1 when any of it could not be written.
int finish(World& world, Platform& platform, const Options& opt, bool headless) {
  int status = 0;
  if (!finishAudio(world)) status = 1;  // the audio system names the file and the reason
  if (!opt.screenshotFile.empty() && !platform.writeScreenshot()) status = 1;  // so does the platform
  if (int error = gameLog().writeError()) {
    std::fprintf(stderr, "hushwood: cannot write the log file \"%s\": %s\n", opt.logFile.c_str(), std::strerror(error));
    status = 1;
  }
  if (headless)
    std::fprintf(stderr,
                 "hushwood: ran %llu frames headless (%.2f s of game time), ending in scene \"%s\" (build index %d)\n",
                 static_cast<unsigned long long>(world.time().frameCount), world.time().time,
                 world.activeSceneName().c_str(), world.activeSceneBuildIndex());
  return status;
}

int run(const Options& opt) {
  World world;
  world.random().reseed(opt.seed);
  if (!opt.contentDir.empty()) assets::setContentRoot(opt.contentDir);
  if (!outputsWritable(opt)) return 1;
  // The script is read before anything starts: a bad one is refused with its line.
  std::optional<InputScript> script;
  if (!opt.inputFile.empty()) {
    if (std::filesystem::is_directory(opt.inputFile))
      throw InputScriptError(opt.inputFile + ": a folder, not an input script");
    script = InputScript::load(opt.inputFile);
  }
  world.setSettings(std::make_unique<Settings>(Settings::defaultPath()));
  world.setBuildList(readBuildList());
  const StartScene start = !opt.at.empty() && !opt.sceneGiven ? startScene(world, "House", -1)
                                                              : startScene(world, opt.scene, opt.sceneIndex);

  // Headless runs draw only when a picture is wanted; a window that cannot open (no
  // display) falls back to a headless run instead of failing.
  PlatformOptions po;
  po.width = opt.width;
  po.height = opt.height;
  po.screenshotPath = opt.screenshotFile;
  if (po.screenshotPath.empty() && !opt.demoShotsDir.empty()) po.screenshotPath = opt.demoShotsDir + "/last.png";
  po.mode = opt.headless ? (po.screenshotPath.empty() ? PlatformOptions::Headless : PlatformOptions::Offscreen)
                         : PlatformOptions::Window;
  // A window's first scene is built while the window and its context open; headless runs
  // load it after, on this thread, as they always have.
  std::future<BuiltScene> ahead;
  if (po.mode == PlatformOptions::Window) ahead = buildSceneAhead(world, start.file, true);
  std::unique_ptr<Platform> platform = Platform::create(world, po);
  bool headless = opt.headless;
  if (!platform && po.mode == PlatformOptions::Window) {
    std::fprintf(stderr, "hushwood: no window could be opened; running headless instead\n");
    headless = true;
    po.mode = po.screenshotPath.empty() ? PlatformOptions::Headless : PlatformOptions::Offscreen;
    platform = Platform::create(world, po);
  }
  if (!platform) {
    std::fprintf(stderr, "hushwood: could not set up %s\n",
                 po.mode == PlatformOptions::Offscreen ? "offscreen drawing" : "the platform");
    return 1;
  }
  if (!headless) world.setAppServices(std::make_unique<PlatformAppServices>());
  // Headless runs repeat bit for bit: adverts answer from the recording fake, ending by themselves.
  if (headless) Ads::setService(world, std::make_unique<RecordingAdService>());
  // A headless run repeats bit for bit, so its clock on the wall is scripted too: a late
  // October night that advances with game time.
  if (headless)
    world.setLocalDateTimeSource([&world] {
      long s = 23 * 3600 + 40 * 60 + static_cast<long>(world.time().time);
      return LocalDateTime{
          2026, 10, 31, static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
    });
  // Audio first: sources that play on start in the first scene must reach the output.
  configureAudio(world, {headless, opt.audioOutFile});
  applyVolumes(world);  // the player's stored volumes
  if (ahead.valid())
    enterSceneBuiltAhead(world, ahead, start.buildIndex);
  else
    world.loadSceneNow(start.file, start.buildIndex);
  if (!opt.at.empty() && !putPlayerAt(world, opt.at)) {
    std::string rooms;
    for (const std::string& n : startPointNames(world)) rooms += (rooms.empty() ? "" : ", ") + n;
    throw UsageError("--at " + opt.at + ": no room of that name in this scene" +
                     (rooms.empty() ? std::string(" (it has no start points)") : " (rooms: " + rooms + ")"));
  }
  if (script) Input::playScript(world, std::move(*script));

  const float dt = opt.dt.value_or(1.0f / 60);
  bool windowClosed = false;
  long ran = 0;
  if (opt.demo) {
    // --frames counts the demo's frames too; without it a headless demo ends with the walk.
    if (!runDemo(world, *platform, dt, opt.frames.value_or(-1), opt.demoShotsDir, windowClosed)) return 1;
    if (windowClosed || (headless && !opt.frames)) return finish(world, *platform, opt, headless);
    ran = static_cast<long>(world.time().frameCount);
  }
  const long frames = opt.frames.value_or(headless ? kDefaultHeadlessFrames : -1);
  auto last = std::chrono::steady_clock::now();
  while (frames < 0 || ran < frames) {
    // In the background the frames go on with no time passing (the world is suspended);
    // a window waits for the next event between them instead of spinning.
    if (!headless && world.suspended()) platform->waitForEvents(100);
    if (!platform->pumpEvents()) break;
    float frameTime = dt;
    if (!headless && !opt.dt) {
      auto now = std::chrono::steady_clock::now();
      frameTime = std::min(0.1f, std::chrono::duration<float>(now - last).count());
      last = now;
    }
    world.frame(frameTime);
    platform->present();
    ++ran;
    if (world.app().quitRequested()) break;
  }
  (void)ran;
  return finish(world, *platform, opt, headless);
}

}  // namespace

int main(int argc, char** argv) {
  tuneAllocator();
  Options opt;
  try {
    opt = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::fprintf(stderr, "hushwood: %s\n\n%s", e.what(), usageText());
    return 2;
  }
  if (opt.help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  try {
    return run(opt);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "hushwood: %s\n", e.what());
    return 2;
  } catch (const SceneError& e) {
    std::fprintf(stderr, "hushwood: %s\n", e.what());
    return 1;
  } catch (const InputScriptError& e) {
    std::fprintf(stderr, "hushwood: %s\n", e.what());
    return 2;
  }
}
