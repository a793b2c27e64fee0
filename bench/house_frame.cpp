// One headless frame of the test house with the player standing still: the whole game's
// per-frame cost, and its heap allocations once warm (the target is zero).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include "core/World.h"

namespace {

void HouseFrame(benchmark::State& state) {
  hw::World world;
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
  for (int i = 0; i < 120; ++i) world.frame(1.0f / 60);  // settle: starts, first contacts, first sounds
  hw::bench::timeFrames(state, world);
  state.counters["objects"] = double(world.objects().size());
}
BENCHMARK(HouseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
