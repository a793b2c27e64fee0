// One frame of the core with many trivial behaviours and waiting sequences, and loading a
// large scene file. Heap allocations per steady-state frame are reported as a counter
// (the target is zero).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include <filesystem>
#include <fstream>

#include "core/SceneLoader.h"
#include "core/World.h"

namespace {

struct Ticker : hw::Behaviour {
  int ticks = 0;
  void update() override { ++ticks; }
};

struct Sleeper : hw::Behaviour {
  hw::Sequence sleep() {
    for (;;) co_await hw::wait(1000.0f);
  }
};

void OneFrame(benchmark::State& state) {
  hw::World world;
  const int behaviours = static_cast<int>(state.range(0));
  const int sequences = static_cast<int>(state.range(1));
  for (int i = 0; i < behaviours; ++i) world.createObject("T").addComponent<Ticker>();
  auto& sleeper = world.createObject("S").addComponent<Sleeper>();
  for (int i = 0; i < sequences; ++i) sleeper.startSequence(sleeper.sleep());
  for (int i = 0; i < 3; ++i) world.frame(1.0f / 60);  // warm up: starts, list merges

  hw::bench::timeFrames(state, world);
}
BENCHMARK(OneFrame)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

void LoadLargeScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string path = (std::filesystem::temp_directory_path() / "hushwood-bench-scene.json").string();
  {
    std::ofstream out(path);
    out << R"({"name": "Large", "objects": [)";
    for (int i = 0; i < count; ++i) {
      if (i) out << ",";
      out << R"({"name": "Object )" << i << R"(", "tag": "Prop", "position": [)" << i % 100 << ", 0, " << i / 100
          << R"(], "rotation": [0, )" << (i * 7) % 360 << R"(, 0], "children": [{"name": "Part"}]})";
    }
    out << "]}";
  }
  for (auto _ : state) {
    hw::World world;
    world.loadSceneNow(path);
    benchmark::DoNotOptimize(world.objects().size());
  }
  state.counters["objects"] = count * 2;
}
BENCHMARK(LoadLargeScene)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
