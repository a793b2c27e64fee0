// A game-shaped workload built from fixed seeds: behaviours that tick and walk (W1), probe
// rays among static boxes (W2), the player capsule walking through trigger volumes (W3) and
// looping timers (W4). It counts the work it does, so a change that skips work shows.
#pragma once

#include <cstdint>
#include <memory>

namespace hw {
class World;
}

namespace hw::bench {

struct WorkloadCounts {
  uint64_t ticks = 0, arrivals = 0, rayHits = 0, enters = 0, exits = 0, timeouts = 0;
  bool operator==(const WorkloadCounts&) const = default;
};

struct WorkloadParts {
  bool behaviours = true, rays = true, triggers = true, timers = true;
  int behaviourCount = 1000;  // W1's N
};

class Workload {
 public:
  // Builds the parts into `world` (a camera as every game scene has one, then the parts).
  Workload(World& world, WorkloadParts parts);
  ~Workload();
  WorkloadCounts counts() const;

  struct Counters;  // the behaviours that count, defined in Workload.cpp

 private:
  std::unique_ptr<Counters> counters_;
};

}  // namespace hw::bench
