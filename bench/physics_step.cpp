// One physics step (sync, simulation, write-back, contacts and their delivery) with 200
// moving bodies and 100 trigger volumes on a floor.
#include <benchmark/benchmark.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "core/World.h"

namespace {

class Counter : public hw::Behaviour {
 public:
  int contacts = 0;
  void onTriggerEnter(hw::Collider&) override { ++contacts; }
  void onTriggerStay(hw::Collider&) override { ++contacts; }
};

void BM_PhysicsStep(benchmark::State& state) {
  hw::World world;
  auto& floor = world.createObject("Floor");
  floor.placement().setPosition({20, -0.5f, 20});
  floor.addComponent<hw::BoxCollider>().size = {60, 1, 60};
  for (int i = 0; i < 100; ++i) {
    auto& v = world.createObject("Volume");
    v.placement().setPosition({(i % 10) * 4.0f, 1, (i / 10) * 4.0f});
    auto& c = v.addComponent<hw::BoxCollider>();
    c.size = {3, 2, 3};
    c.isTrigger = true;
    v.addComponent<Counter>();
  }
  for (int i = 0; i < 200; ++i) {
    auto& b = world.createObject("Body");
    b.placement().setPosition({(i % 14) * 2.8f, 1 + (i / 14) * 1.2f, (i * 7 % 14) * 2.8f});
    b.addComponent<hw::BoxCollider>().size = {0.8f, 0.8f, 0.8f};
    b.addComponent<hw::RigidBody>();
  }
  auto& physics = world.system<hw::PhysicsSystem>();
  for (int i = 0; i < 120; ++i) world.frame(1.0f / 60.0f);  // let the pile settle a little
  int n = 0;
  for (auto _ : state) {
    // Keep bodies moving so the step never idles.
    if (++n % 60 == 0)
      for (auto& o : world.objects())
        if (auto rb = o->getComponent<hw::RigidBody>()) rb->addForce({0, 400, 0});
    physics.stage(hw::FrameStage::Physics);
    physics.stage(hw::FrameStage::Contacts);
  }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
