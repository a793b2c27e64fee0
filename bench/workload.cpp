// The game-shaped workload (bench/support/Workload.h), timed frame by frame: median, p90,
// p99 and mean of 3,000 frames of 1/60 s after 600 frames of warm-up, the heap allocations
// of those frames, the peak resident memory, and the counts of work done.
//
//   bench_workload [--n N] [--only W1,W2,W3,W4] [--empty] [--frames F] [--warmup W]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/Workload.h"
#include "core/World.h"

// Under `valgrind --tool=callgrind --instr-atstart=no` only the timed frames are counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

int usage() {
  std::fprintf(stderr, "usage: bench_workload [--n N] [--only W1,W2,W3,W4] [--empty] [--frames F] [--warmup W]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  hw::bench::WorkloadParts parts;
  int frames = 3000, warmup = 600;
  std::string label = "all";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i onto the option's value, so the loop does not read it as an option; gives null when
    // the option comes last.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--n") {
      const char* v = value();
      if (!v) return usage();
      // Text that is not a number gives 0, and 0 or less builds no walkers.
      parts.behaviourCount = std::atoi(v);
    } else if (a == "--only") {
      const char* v = value();
      if (!v) return usage();
      std::string s = v;
      // A part is on only if its name occurs in the list: "W1,W3" turns W2 and W4 off, and a list
      // with no known name turns all four off.
      parts.behaviours = s.find("W1") != std::string::npos;
      parts.rays = s.find("W2") != std::string::npos;
      parts.triggers = s.find("W3") != std::string::npos;
      parts.timers = s.find("W4") != std::string::npos;
      label = s;
    } else if (a == "--empty") {
      // The world still gets its camera, so this measures the cost of a bare frame. With --only
      // also given, the later of the two options wins.
      parts.behaviours = parts.rays = parts.triggers = parts.timers = false;
      label = "empty";
    } else if (a == "--frames") {
      const char* v = value();
      if (!v) return usage();
      // At least one frame, since the mean divides by this number and the percentiles index into
      // the samples.
      frames = std::max(1, std::atoi(v));
    } else if (a == "--warmup") {
      const char* v = value();
      if (!v) return usage();
      warmup = std::max(0, std::atoi(v));
    } else {
      return usage();
    }
  }

  // Declared before the workload, so it is destroyed after it and outlives the pointers the
  // workload holds.
  hw::World world;
  hw::bench::Workload workload(world, parts);
  for (int i = 0; i < warmup; ++i) world.frame(1.0f / 60);

  // Sized before the allocation count is read, so the buffer itself is not counted and storing a
  // sample allocates nothing.
  std::vector<double> us(static_cast<size_t>(frames));
  // Holds the starting count until the loop ends, then becomes the difference.
  long allocations = hw::bench::allocationCount(), worstFrameAllocations = 0;
  CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < frames; ++i) {
    long before = hw::bench::allocationCount();
    auto t0 = std::chrono::steady_clock::now();
    world.frame(1.0f / 60);
    auto t1 = std::chrono::steady_clock::now();
    // Read after t1, so this bookkeeping stays out of the measured time.
    worstFrameAllocations = std::max(worstFrameAllocations, hw::bench::allocationCount() - before);
    us[static_cast<size_t>(i)] = std::chrono::duration<double, std::micro>(t1 - t0).count();
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  allocations = hw::bench::allocationCount() - allocations;

  double mean = 0;
  for (double v : us) mean += v;
  mean /= frames;
  std::sort(us.begin(), us.end());
  // Needs the samples sorted. The index is cut to a whole number: of 3000 frames, 0.5 picks
  // us[1500] and 0.99 picks us[2970].
  auto pct = [&](double p) {
    return us[std::min(us.size() - 1, static_cast<size_t>(p * static_cast<double>(frames)))];
  };
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // These counts include the warm-up: with the defaults, 1000 walkers ticking once in each of 3600
  // frames make 3,600,000 ticks. Compare runs only when both frame numbers match.
  hw::bench::WorkloadCounts c = workload.counts();
  std::printf("parts %s, N %d, %d frames after %d\n", label.c_str(), parts.behaviours ? parts.behaviourCount : 0,
              frames, warmup);
  std::printf("median %.2f us  p90 %.2f us  p99 %.2f us  mean %.2f us\n", pct(0.5), pct(0.9), pct(0.99), mean);
  // Linux gives ru_maxrss in kilobytes, hence the division; the peak covers the whole process,
  // setup included.
  std::printf("allocations %ld (worst frame %ld)  peak RSS %.1f MB\n", allocations, worstFrameAllocations,
              static_cast<double>(ru.ru_maxrss) / 1024.0);
  std::printf("ticks %llu  arrivals %llu  ray hits %llu  enters %llu  exits %llu  timeouts %llu\n",
              static_cast<unsigned long long>(c.ticks), static_cast<unsigned long long>(c.arrivals),
              static_cast<unsigned long long>(c.rayHits), static_cast<unsigned long long>(c.enters),
              static_cast<unsigned long long>(c.exits), static_cast<unsigned long long>(c.timeouts));
  return 0;
}
