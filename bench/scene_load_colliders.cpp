// Loading a scene file of many static box colliders: reading, parsing, building, and the
// colliders joining the physics world, up to the end of the first physics step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/SceneLoader.h"
#include "core/World.h"

namespace {

// Spread: a grid of boxes on three heights, as walls, shelves and furniture stand in a
// house. Heap: every box in one place (objects written without a position), the worst
// case for the broadphase.
std::string writeScene(int count, bool heap) {
  auto path = std::filesystem::temp_directory_path() /
              ("hushwood-bench-colliders-" + std::to_string(getpid()) + "-" + std::to_string(count) + ".json");
  std::ofstream out(path);
  int side = 1;
  while (side * side < count) ++side;
  out << "{\"objects\": [\n";
  for (int i = 0; i < count; ++i) {
    out << (i ? ",\n" : "") << "{\"name\": \"Box " << i << "\", ";
    if (!heap)
      out << "\"position\": [" << (i % side) * 1.5 << ", " << 0.5 + (i % 3) * 0.7 << ", " << (i / side) * 1.5 << "], ";
    out << "\"components\": [{\"type\": \"BoxCollider\", \"size\": [1, 1, 1]}]}";
  }
  out << "\n]}\n";
  return path.string();
}

void BM_LoadStaticColliders(benchmark::State& state) {
  const std::string path = writeScene(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    auto world = std::make_unique<hw::World>();
    world->loadSceneNow(path);
    world->frame(1.0f / 60.0f);  // the first step sees every collider
    state.PauseTiming();
    world.reset();  // tearing down is not loading
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadStaticColliders)
    ->ArgNames({"boxes", "heap"})
    ->ArgsProduct({{1000, 4000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The file's part alone: reading, parsing and building the objects, none joining a world.
void BM_ParseAndBuild(benchmark::State& state) {
  const std::string path = writeScene(static_cast<int>(state.range(0)), false);
  hw::World world;
  for (auto _ : state) {
    auto data = hw::parseSceneFile(path);
    benchmark::DoNotOptimize(hw::buildScene(world, *data));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ParseAndBuild)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
