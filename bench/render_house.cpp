// The Pellar House (content/scenes/house.json, build index 2) drawn offscreen (Mesa's software
// renderer here), with the player standing still at the house's start points (the rooms of
// `hushwood --at ROOM`), at each quality level and at 1280x720 and 2400x1080.
//
// HouseViews draws every start point at one level and size and names the worst in its label:
// that search chose kViews below. RenderHouse draws kViews at every level and both sizes and
// reports the median frame of the worst of them (the targets are on that figure), the peak
// memory of a process that renders the house over one that only holds an empty GL context of
// the same size, and the time from process start to the first presented frame. The memory and
// start-up figures come from fresh copies of this program (--child ...), so nothing the timed
// runs allocated is counted. `--child shots W H Q DIR` writes a picture of each view to DIR;
// `--child time W H Q - ROOM...` times the rooms given.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "game/player/StartPoints.h"

namespace {

using Clock = std::chrono::steady_clock;
const auto processStart = Clock::now();  // as early as static initialisation allows

// The costliest start points of HouseViews at quality 1, 1280x720 (see bench/README.md).
const char* const kViews[] = {"Nursery", "SewingNook", "Corridor"};

std::string scenePath(const char* file) { return std::string(HW_SOURCE_DIR) + "/content/scenes/" + file; }

void loadHouse(hw::World& world) {
  world.setBuildList({scenePath("main_menu.json"), scenePath("start_screen.json"), scenePath("house.json")});
  world.loadSceneNow(scenePath("house.json"), 2);
}

std::unique_ptr<hw::Platform> offscreen(hw::World& world, int w, int h, std::string shot = {}) {
  hw::PlatformOptions options;
  options.mode = hw::PlatformOptions::Offscreen;
  options.width = w;
  options.height = h;
  options.screenshotPath = std::move(shot);
  return hw::Platform::create(world, options);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The house's game manager applies the player's stored quality when it starts, so the level
// is stored (in a settings folder of the benchmark's own) as well as set.
void useQuality(hw::World& world, int quality) {
  world.settings().setInt("QualitySettings", quality);
  hw::setQualityLevel(world, quality);
}

double cpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A line of /proc/self/status in kB ("VmHWM:", the peak resident set).
long statusKilobytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return 0;
}

long peakKilobytes() { return statusKilobytes("VmHWM:"); }

// Runs this program again as `--child mode w h q` and reads the one number it prints; with
// `elapsed`, the milliseconds from starting it to that line instead.
double child(const char* mode, int w, int h, int quality, bool elapsed = false) {
  auto t0 = Clock::now();
  char cmd[512];
  std::snprintf(cmd, sizeof cmd, "/proc/%d/exe --child %s %d %d %d", static_cast<int>(getpid()), mode, w, h, quality);
  FILE* p = popen(cmd, "r");
  if (!p) return -1;
  // The game's own log shares the output; the figure is on the line marked "result".
  double v = -1;
  char line[1024];
  while (std::fgets(line, sizeof line, p))
    if (std::sscanf(line, "result %lf", &v) == 1) break;
  if (elapsed && v >= 0) v = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  pclose(p);
  return v;
}

struct ViewTime {
  double ms, cpuMs;
};

// Each view starts from a freshly loaded house, so a scare set off in one room is not still
// running in the next: the player is put at the start point, the first frames there settle
// the capsule, upload what the view shows and draw the shadow map, then 15 frames are timed.
ViewTime timeView(hw::World& world, hw::Platform& platform, const std::string& room) {
  loadHouse(world);
  hw::putPlayerAt(world, room);
  for (int i = 0; i < 20; ++i) {
    world.frame(1.0f / 60);
    platform.present();
  }
  platform.waitForGpu();
  std::vector<double> ms, cpu;
  for (int i = 0; i < 15; ++i) {
    auto t0 = Clock::now();
    double c0 = cpuMilliseconds();
    world.frame(1.0f / 60);
    platform.waitForGpu();
    platform.present();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    cpu.push_back(cpuMilliseconds() - c0);
  }
  return {median(ms), median(cpu)};
}

// Draws `rooms` and reports each one's median frame, the worst and its processor time (the
// frame's time summed over llvmpipe's threads: what a frame costs, much less disturbed than
// the wall clock by other work on a shared machine).
void timeViews(benchmark::State& state, const std::vector<std::string>& rooms, bool perRoom) {
  const int quality = static_cast<int>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  hw::World world;
  auto platform = offscreen(world, w, h);
  if (!platform) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  useQuality(world, quality);
  std::vector<ViewTime> times;
  for (auto _ : state) {
    times.clear();
    for (const std::string& room : rooms) times.push_back(timeView(world, *platform, room));
  }
  size_t worst = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    if (times[i].ms > times[worst].ms) worst = i;
    if (perRoom) state.counters["ms_" + rooms[i]] = times[i].ms;
    if (perRoom) state.counters["cpu_" + rooms[i]] = times[i].cpuMs;
  }
  state.SetLabel("worst " + rooms[worst]);
  state.counters["worst_ms"] = times[worst].ms;
  state.counters["worst_cpu_ms"] = times[worst].cpuMs;
  state.counters["worst_fps"] = 1000.0 / times[worst].ms;
  timeView(world, *platform, rooms[worst]);
  const auto& stats = world.system<hw::RenderSystem>().lastFrame();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["cameras"] = stats.cameras;
  if (stats.shadowLight)
    state.SetLabel("worst " + rooms[worst] + ", shadow from " + stats.shadowLight->object().name());
}

void HouseViews(benchmark::State& state) {
  hw::World names;
  loadHouse(names);
  timeViews(state, hw::startPointNames(names), true);
}
BENCHMARK(HouseViews)
    ->ArgNames({"quality", "w", "h"})
    ->Args({1, 1280, 720})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void RenderHouse(benchmark::State& state) {
  timeViews(state, {std::begin(kViews), std::end(kViews)}, true);
  if (state.error_occurred()) return;
  const int quality = static_cast<int>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  double empty = child("empty", w, h, quality), house = child("house", w, h, quality);
  state.counters["peak_MB_over_empty"] = (house - empty) / 1024.0;
  state.counters["first_frame_ms"] = child("first", w, h, quality, true);
}
BENCHMARK(RenderHouse)
    ->ArgNames({"quality", "w", "h"})
    ->ArgsProduct({{0, 1, 2}, {1280}, {720}})
    ->ArgsProduct({{0, 1, 2}, {2400}, {1080}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The child runs: "empty" holds a GL context and presents cleared frames, "house" renders
// the house from every view of kViews, both printing their peak resident kilobytes; "first"
// loads the house, presents one frame and prints a line as soon as it is shown (and on
// standard error when the context was up, the house loaded and the frame drawn), building
// the house while the context comes up as the game does ("firstmenu": the main menu, where
// the game starts), given a DIR it writes the frame to DIR/first-q<Q>-<W>x<H>.png; "shots"
// writes DIR/<room>-q<Q>-<W>x<H>.png for every view of kViews (or the rooms given after DIR);
// "time" prints each view's median frame (the rooms given after a DIR that is not read);
// "peaks" is "house" with the peak after each frame on standard error (which frame sets it).
int runChild(const std::string& mode, int w, int h, int quality, const char* dir, std::vector<std::string> rooms) {
  hw::World world;
  // As the game opens its window: the first scene is built while the context comes up.
  std::future<hw::BuiltScene> ahead;
  const bool first = mode == "first" || mode == "firstmenu";
  if (first) {
    world.setBuildList({scenePath("main_menu.json"), scenePath("start_screen.json"), scenePath("house.json")});
    ahead = hw::buildSceneAhead(world, scenePath(mode == "first" ? "house.json" : "main_menu.json"), true);
  }
  auto platform = offscreen(
      world, w, h,
      mode == "shots" || mode.starts_with("walk") || (first && dir) ? std::string("/dev/null") : std::string());
  if (!platform) return 1;
  useQuality(world, quality);
  if (mode == "empty") {
    for (int i = 0; i < 60; ++i) {
      world.frame(1.0f / 60);
      platform->present();
    }
    std::fprintf(stderr, "empty: own %ld kB, files' %ld kB\n", statusKilobytes("RssAnon:"), statusKilobytes("RssFile:"));
    std::printf("result %ld\n", peakKilobytes());
    return 0;
  }
  if (first) {
    auto since = [] { return std::chrono::duration<double, std::milli>(Clock::now() - processStart).count(); };
    double up = since();
    hw::enterSceneBuiltAhead(world, ahead, mode == "first" ? 2 : 0);
    double loaded = since();
    world.frame(1.0f / 60);
    std::fprintf(stderr, "phases up %.1f loaded %.1f framed %.1f\n", up, loaded, since());
    platform->present();
    platform->waitForGpu();
    std::printf("result %.1f\n", std::chrono::duration<double, std::milli>(Clock::now() - processStart).count());
    std::fflush(stdout);
    // The first frame's picture (read back as it is shown, so time a run without DIR): it must
    // be as complete as the frames after it.
    if (dir) {
      char path[1024];
      std::snprintf(path, sizeof path, "%s/%s-q%d-%dx%d.png", dir, mode.c_str(), quality, w, h);
      platform->writeScreenshot(path);
    }
    return 0;
  }
  if (rooms.empty()) rooms.assign(std::begin(kViews), std::end(kViews));
  if (mode == "time") {
    for (const std::string& room : rooms) {
      ViewTime t = timeView(world, *platform, room);
      const auto& stats = world.system<hw::RenderSystem>().lastFrame();
      std::printf(
          "%s median %.1f ms, processor %.1f ms, %d cameras, %d draws (%d into the shadow map), %d boxes asked in %d "
          "queries, %d "
          "hidden, %ld triangles, %.1f "
          "lights per "
          "lit draw, shadow from %s\n",
          room.c_str(), t.ms, t.cpuMs, stats.cameras, stats.drawCalls, stats.shadowCasters, stats.occlusionTests,
          stats.occlusionQueries, stats.occluded, stats.triangles,
          stats.objectLights / std::max(1.0, static_cast<double>(stats.litDraws)),
          stats.shadowLight ? stats.shadowLight->object().name().c_str() : "none");
    }
    return 0;
  }
  // "walk" and "walkall" (the same without occlusion culling) go from the first room given
  // to the second in 48 frames, turning a full turn on the way, and write every frame to
  // DIR/walk-<frame>.png, for comparing the two.
  if ((mode == "walk" || mode == "walkall") && dir && rooms.size() >= 2) {
    loadHouse(world);
    world.system<hw::RenderSystem>().occlusionCulling = mode == "walk";
    hw::Ref<hw::SceneObject> player = world.findWithTag("Player");
    hw::Ref<hw::SceneObject> from = world.findPath("StartPoints/" + rooms[0]);
    hw::Ref<hw::SceneObject> to = world.findPath("StartPoints/" + rooms[1]);
    if (!player || !from || !to) return 1;
    const hw::Vector3 a = from->placement().position(), b = to->placement().position();
    const hw::Quaternion facing = from->placement().rotation();
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
      float t = static_cast<float>(i) / steps;
      player->placement().setPosition(a + (b - a) * t);
      player->placement().setRotation(hw::Quaternion::euler(0, 360.0f * t, 0) * facing);
      world.frame(1.0f / 60);
      char path[1024];
      std::snprintf(path, sizeof path, "%s/walk-%02d.png", dir, i);
      platform->present();
      platform->writeScreenshot(path);
    }
    return 0;
  }
  // The pictures each start from a fresh house, as the timed views do; the memory is that of
  // one house visited room after room.
  if (mode != "shots") loadHouse(world);
  for (const std::string& room : rooms) {
    if (mode == "shots") loadHouse(world);
    hw::putPlayerAt(world, room);
    for (int i = 0; i < 20; ++i) {
      world.frame(1.0f / 60);
      platform->present();
      if (mode == "peaks") {
        const auto& stats = world.system<hw::RenderSystem>().lastFrame();
        std::fprintf(stderr, "%s frame %d peak %ld kB (now: own %ld kB, files' %ld kB), %d draws, %ld triangles\n",
                     room.c_str(), i, peakKilobytes(), statusKilobytes("RssAnon:"), statusKilobytes("RssFile:"),
                     stats.drawCalls, stats.triangles);
      }
    }
    if (mode == "shots" && dir) {
      char path[1024];
      std::snprintf(path, sizeof path, "%s/%s-q%d-%dx%d.png", dir, room.c_str(), quality, w, h);
      platform->writeScreenshot(path);
    }
  }
  if (mode == "peaks") {
    // What is resident at the end: the process's own memory and the pages of its files.
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("RssAnon", 0) == 0 || line.rfind("RssFile", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
  }
  std::printf("result %ld\n", peakKilobytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  hw::tuneAllocator();  // as the game's own start
  // Never the player's own settings: a folder of this run's, shared with its children.
  if (!std::getenv("HW_BENCH_CONFIG")) {
    char dir[] = "/tmp/hushwood-bench-XXXXXX";
    if (mkdtemp(dir)) {
      setenv("HW_BENCH_CONFIG", dir, 1);
      setenv("XDG_CONFIG_HOME", dir, 1);
    }
  }
  if (argc >= 6 && std::strcmp(argv[1], "--child") == 0)
    return runChild(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argc > 6 ? argv[6] : nullptr,
                    std::vector<std::string>(argv + std::min(argc, 7), argv + argc));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
