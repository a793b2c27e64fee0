// Building the navigation mesh of a level of ten rooms (a row of two by five, with walls
// and doorways, a few tables), and planning one long path across it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "core/World.h"

namespace {

void box(hw::World& world, hw::Vector3 at, hw::Vector3 size) {
  auto& o = world.createObject("Box");
  o.placement().setPosition(at);
  o.addComponent<hw::BoxCollider>().size = size;
}

// Rooms of 12 x 12 units, walls 4 high with 2.5-wide doorways in their middles.
void tenRooms(hw::World& world) {
  const float room = 12, h = 4, t = 0.3f, door = 2.5f;
  box(world, {room * 2.5f, -0.5f, room}, {room * 5, 1, room * 2});
  for (int x = 0; x <= 5; ++x)
    for (int z = 0; z < 2; ++z) {
      float wx = x * room, cz = z * room + room / 2, half = (room - door) / 2;
      if (x == 0 || x == 5) {
        box(world, {wx, h / 2, cz}, {t, h, room});
      } else {
        box(world, {wx, h / 2, cz - door / 2 - half / 2}, {t, h, half});
        box(world, {wx, h / 2, cz + door / 2 + half / 2}, {t, h, half});
      }
    }
  for (int z = 0; z <= 2; ++z)
    for (int x = 0; x < 5; ++x) {
      float cx = x * room + room / 2, wz = z * room, half = (room - door) / 2;
      if (z != 1) {
        box(world, {cx, h / 2, wz}, {room, h, t});
      } else {
        box(world, {cx - door / 2 - half / 2, h / 2, wz}, {half, h, t});
        box(world, {cx + door / 2 + half / 2, h / 2, wz}, {half, h, t});
      }
      for (int k = 0; k < 2; ++k) box(world, {cx - 3 + k * 5, 0.4f, wz + (z == 2 ? -4.0f : 4.0f)}, {2, 0.8f, 1.2f});
    }
}

void BM_NavMeshBuildTenRooms(benchmark::State& state) {
  hw::World world;
  tenRooms(world);
  auto& nav = world.system<hw::NavMeshSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(nav.build());
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavMeshBuildTenRooms)->Unit(benchmark::kMillisecond);

void BM_NavMeshPathAcross(benchmark::State& state) {
  hw::World world;
  tenRooms(world);
  auto& nav = world.system<hw::NavMeshSystem>();
  nav.build();
  std::vector<hw::Vector3> corners;
  for (auto _ : state) benchmark::DoNotOptimize(nav.findPath({2, 0, 2}, {58, 0, 22}, corners));
  state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavMeshPathAcross)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
