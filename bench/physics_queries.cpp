// The nearest ray hit among many static colliders, and a sphere overlap into a fixed buffer.
#include <benchmark/benchmark.h>

#include "core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

// A grid of boxes on a floor, as a house's furniture and walls would stand.
void fill(hw::World& world, int count) {
  int side = 1;
  while (side * side < count) ++side;
  for (int i = 0; i < count; ++i) {
    auto& o = world.createObject("Box");
    o.placement().setPosition({(i % side) * 2.0f, 0.5f + (i % 3) * 0.7f, (i / side) * 2.0f});
    o.addComponent<hw::BoxCollider>().size = {1, 1, 1};
  }
  world.frame(1.0f / 60.0f);
}

void BM_NearestRay(benchmark::State& state) {
  hw::World world;
  int count = static_cast<int>(state.range(0));
  fill(world, count);
  float extent = std::sqrt(static_cast<float>(count)) * 2;
  int i = 0;
  for (auto _ : state) {
    // Rays across the grid at changing heights and angles.
    float t = static_cast<float>(i++ % 97) / 97.0f;
    hw::Ray ray({-1, 0.2f + t, extent * t}, {1, 0, 0.3f * (t - 0.5f)});
    benchmark::DoNotOptimize(hw::Physics::raycast(world, ray));
  }
}
BENCHMARK(BM_NearestRay)->Arg(1000)->Arg(10000);

// The probe's long ray: 15 units from inside the grid, turning, at eye height.
void BM_ProbeRay15(benchmark::State& state) {
  hw::World world;
  int count = static_cast<int>(state.range(0));
  fill(world, count);
  float extent = std::sqrt(static_cast<float>(count)) * 2;
  int i = 0;
  for (auto _ : state) {
    float t = static_cast<float>(i++ % 97) / 97.0f;
    hw::Vector3 eye{extent * t, 1.6f, extent * (1 - t)};
    hw::Vector3 dir{std::sin(t * 40), -0.15f, std::cos(t * 40)};
    benchmark::DoNotOptimize(hw::Physics::raycast(world, eye, dir, 15));
  }
}
BENCHMARK(BM_ProbeRay15)->Arg(1000)->Arg(10000);

void BM_OverlapSphere50(benchmark::State& state) {
  hw::World world;
  fill(world, 1000);
  hw::Collider* buffer[50];
  for (auto _ : state) benchmark::DoNotOptimize(hw::Physics::overlapSphere(world, {20, 1, 20}, 10, buffer, 50));
}
BENCHMARK(BM_OverlapSphere50);

}  // namespace

BENCHMARK_MAIN();
