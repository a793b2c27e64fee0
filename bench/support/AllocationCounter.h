// Counts every global heap allocation of the benchmark program, so a benchmark can report
// how many a steady-state frame makes.
#pragma once

#include <benchmark/benchmark.h>

#include "core/World.h"

namespace hw::bench {

long allocationCount();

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
