// The timed loop of a frame benchmark, with the program's heap allocations counted.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/support/Allocations.h"
#include "core/World.h"

namespace hw::bench {

// The timed loop of a frame benchmark: one 1/60 s frame per iteration, reporting the heap
// allocations per frame as the counter "allocs_per_frame".
inline void timeFrames(benchmark::State& state, World& world) {
  long before = allocationCount();
  long frames = 0;
  for (auto _ : state) {
    world.frame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocationCount() - before) / double(frames);
}

}  // namespace hw::bench
