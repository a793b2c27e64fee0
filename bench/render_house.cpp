// The test house drawn offscreen (Mesa's software renderer here) from the views a player sees
// first, at each quality level and at 1280x720 and 2400x1080, with the player standing
// still. Reports the median frame of the worst view (the targets are on that figure), the
// peak memory of a process that renders the house over one that only holds an empty GL
// context of the same size, and the time from process start to the first presented frame.
// The memory and start-up figures come from fresh copies of this program (--child ...), so
// nothing the timed runs allocated is counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
const auto processStart = Clock::now();  // as early as static initialisation allows

struct View {
  const char* name;
  hw::Vector3 player;  // feet
  float yaw, pitch;
};
// The hall from the spawn towards the study door, the hall across to the bedroom door, the
// study from its door towards the table and shelf, and the bedroom from its door.
const View kViews[] = {{"hall", {0, 0, -4}, 0, 8},
                       {"hall-east", {-5, 0, -5}, 55, 6},
                       {"study", {0, 0, 10}, -10, 12},
                       {"bedroom", {10, 0, -2}, 80, 8}};

std::string housePath() { return std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json"; }

std::unique_ptr<hw::Platform> offscreen(hw::World& world, int w, int h) {
  hw::PlatformOptions options;
  options.mode = hw::PlatformOptions::Offscreen;
  options.width = w;
  options.height = h;
  return hw::Platform::create(world, options);
}

void placePlayer(hw::World& world, const View& v) {
  auto player = world.find("Player");
  auto camera = world.find("Main Camera");
  if (!player || !camera) return;
  player->placement().setPosition(v.player);
  player->placement().setEulerAngles({0, v.yaw, 0});
  camera->placement().setLocalEulerAngles({v.pitch, 0, 0});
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

long peakKilobytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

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

void RenderHouse(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  hw::World world;
  auto platform = offscreen(world, w, h);
  if (!platform) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  useQuality(world, quality);
  world.loadSceneNow(housePath());
  for (int i = 0; i < 30; ++i) world.frame(1.0f / 60);  // starts, first contacts, uploads
  std::vector<double> medians, cpuMedians;
  for (auto _ : state) {
    medians.clear();
    cpuMedians.clear();
    for (const View& v : kViews) {
      placePlayer(world, v);
      for (int i = 0; i < 3; ++i) {  // the new view's first frames settle the capsule
        world.frame(1.0f / 60);
        platform->present();
      }
      platform->waitForGpu();
      std::vector<double> ms, cpu;
      for (int i = 0; i < 15; ++i) {
        auto t0 = Clock::now();
        double c0 = cpuMilliseconds();
        world.frame(1.0f / 60);
        platform->waitForGpu();
        platform->present();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cpu.push_back(cpuMilliseconds() - c0);
      }
      medians.push_back(median(ms));
      cpuMedians.push_back(median(cpu));
    }
  }
  double worst = *std::max_element(medians.begin(), medians.end());
  size_t worstView = static_cast<size_t>(std::max_element(medians.begin(), medians.end()) - medians.begin());
  for (size_t i = 0; i < medians.size(); ++i) state.counters[std::string("ms_") + kViews[i].name] = medians[i];
  state.counters["worst_ms"] = worst;
  // The processor time of a frame, all of llvmpipe's threads summed: what a frame costs,
  // much less disturbed than the wall clock by other work on a shared machine.
  state.counters["worst_cpu_ms"] = *std::max_element(cpuMedians.begin(), cpuMedians.end());
  state.counters["worst_fps"] = 1000.0 / worst;
  state.counters["worst_view"] = static_cast<double>(worstView);
  state.counters["drawCalls"] = world.system<hw::RenderSystem>().lastFrame().drawCalls;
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
// the house from every view, both printing their peak resident kilobytes; "first" loads the
// house, presents one frame and prints a line as soon as it is shown, and on standard error
// when the context was up, the house loaded and the frame drawn.
int runChild(const std::string& mode, int w, int h, int quality) {
  hw::World world;
  auto platform = offscreen(world, w, h);
  if (!platform) return 1;
  useQuality(world, quality);
  if (mode == "empty") {
    for (int i = 0; i < 60; ++i) {
      world.frame(1.0f / 60);
      platform->present();
    }
    std::printf("result %ld\n", peakKilobytes());
    return 0;
  }
  auto since = [] { return std::chrono::duration<double, std::milli>(Clock::now() - processStart).count(); };
  double up = since();
  world.loadSceneNow(housePath());
  double loaded = since();
  if (mode == "first") {
    world.frame(1.0f / 60);
    std::fprintf(stderr, "phases up %.1f loaded %.1f framed %.1f\n", up, loaded, since());
    platform->present();
    platform->waitForGpu();
    std::printf("result %.1f\n", std::chrono::duration<double, std::milli>(Clock::now() - processStart).count());
    std::fflush(stdout);
    return 0;
  }
  for (const View& v : kViews) {
    placePlayer(world, v);
    for (int i = 0; i < 15; ++i) {
      world.frame(1.0f / 60);
      platform->present();
    }
  }
  std::printf("result %ld\n", peakKilobytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Never the player's own settings: a folder of this run's, shared with its children.
  if (!std::getenv("HW_BENCH_CONFIG")) {
    char dir[] = "/tmp/hushwood-bench-XXXXXX";
    if (mkdtemp(dir)) {
      setenv("HW_BENCH_CONFIG", dir, 1);
      setenv("XDG_CONFIG_HOME", dir, 1);
    }
  }
  if (argc == 6 && std::strcmp(argv[1], "--child") == 0)
    return runChild(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
