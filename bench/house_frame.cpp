// One headless frame of the test house with the player standing still: the whole game's
// per-frame cost, and its heap allocations once warm (the target is zero).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/core/World.h"

// Counting replacements of the global allocation functions (malloc-backed on purpose).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void HouseFrame(benchmark::State& state) {
  hw::World world;
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
  for (int i = 0; i < 120; ++i) world.frame(1.0f / 60);  // settle: starts, first contacts, first sounds
  long before = gAllocations.load();
  long frames = 0;
  for (auto _ : state) {
    world.frame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);
  state.counters["objects"] = double(world.objects().size());
}
BENCHMARK(HouseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
