// Once warm, a frame allocates nothing: not the house standing still, not the game-shaped
// workload with its walkers, rays, trigger contacts and timers. Counts are exact, so these
// hold on any machine; the timings stay in bench/.
#include <gtest/gtest.h>

#include "bench/support/Allocations.h"
#include "bench/support/Workload.h"
#include "core/World.h"

namespace hw {
namespace {

long allocationsOver(World& world, int frames) {
  long before = bench::allocationCount();
  for (int i = 0; i < frames; ++i) world.frame(1.0f / 60);
  return bench::allocationCount() - before;
}

TEST(SteadyFrames, TheHouseAllocatesNothingOnceSettled) {
  World world;
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
  for (int i = 0; i < 120; ++i) world.frame(1.0f / 60);  // starts, first contacts, first sounds
  EXPECT_EQ(allocationsOver(world, 300), 0);
}

TEST(SteadyFrames, TheWorkloadAllocatesNothingOnceWarm) {
  World world;
  bench::Workload workload(world, {.behaviourCount = 1000});
  for (int i = 0; i < 600; ++i) world.frame(1.0f / 60);
  bench::WorkloadCounts warm = workload.counts();
  // Long enough for the player to enter and leave several volumes and every timer to fire.
  EXPECT_EQ(allocationsOver(world, 600), 0);
  bench::WorkloadCounts after = workload.counts();
  EXPECT_GT(after.ticks, warm.ticks);
  EXPECT_GT(after.arrivals, warm.arrivals);
  EXPECT_GT(after.rayHits, warm.rayHits);
  EXPECT_GT(after.enters, warm.enters);
  EXPECT_GT(after.exits, warm.exits);
  EXPECT_GT(after.timeouts, warm.timeouts);
}

}  // namespace
}  // namespace hw
