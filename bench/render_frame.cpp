// One rendered frame of 500 lit objects and 8 point lights at 1280x720, offscreen (Mesa's
// software renderer here; a phone GPU is far faster at fill, slower at draw submission).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

// Builds the scene once, outside the timed loop, so iterations measure only repeated frames of the
// same view at the given quality level.
void renderFrame(benchmark::State& state, int quality) {
  hw::World world;
  hw::PlatformOptions options;
  options.mode = hw::PlatformOptions::Offscreen;
  auto platform = hw::Platform::create(world, options);
  if (!platform) {
    // SkipWithError only marks the run as failed; the return is what keeps the code below from
    // using a null platform.
    state.SkipWithError("no offscreen GL context");
    return;
  }
  hw::setQualityLevel(world, quality);
  hw::SceneObject& cam = world.createObject("Camera");
  cam.setTag("MainCamera");
  cam.placement().setPosition({0, 6, -22});
  cam.placement().setEulerAngles({14, 0, 0});
  cam.addComponent<hw::Camera>();
  const hw::PrimitiveKind kinds[] = {hw::PrimitiveKind::Box, hw::PrimitiveKind::Sphere, hw::PrimitiveKind::Cylinder,
                                     hw::PrimitiveKind::Capsule};
  hw::SceneObject& floor = world.createObject("Floor");
  floor.placement().setLocalScale({6, 1, 6});
  floor.addComponent<hw::MeshRenderer>().mesh = hw::PrimitiveKind::Plane;
  // 499 props and the floor make 500 objects. Rows hold 25 props, 2 units apart: i = 30 lands in
  // column 5, row 1, at x = -14, z = -8.
  for (int i = 0; i < 499; ++i) {
    hw::SceneObject& o = world.createObject("Prop");
    o.placement().setPosition({(i % 25) * 2.0f - 24, 0.5f + (i % 3), (i / 25) * 2.0f - 10});
    o.placement().setEulerAngles({0, i * 17.0f, 0});
    auto& m = o.addComponent<hw::MeshRenderer>();
    m.mesh = kinds[i % 4];
    m.color = {0.4f + (i % 5) * 0.1f, 0.35f, 0.3f, 1};
  }
  for (int i = 0; i < 8; ++i) {
    hw::SceneObject& l = world.createObject("Lamp");
    // Two rows of four lamps: i = 5 gives x = -7, z = 16.
    l.placement().setPosition({(i % 4) * 14.0f - 21, 4, (i / 4) * 20.0f - 4});
    auto& light = l.addComponent<hw::Light>();
    light.range = 16;
    light.intensity = 2;
    light.color = {1, 0.75f, 0.45f, 1};
  }
  // An untimed frame first, waited for, so that first-frame work enters neither the timing nor the
  // allocation count.
  world.frame(1.0f / 60);
  platform->waitForGpu();
  long allocationsBefore = hw::bench::allocationCount();
  long frames = 0;
  for (auto _ : state) {
    world.frame(1.0f / 60);
    // GL calls may return before the drawing is done; waiting inside the loop makes each iteration
    // include it.
    platform->waitForGpu();
    platform->present();
    ++frames;
  }
  // Our own heap allocations only: the GL driver allocates through malloc, which is not counted.
  state.counters["allocs_per_frame"] = double(hw::bench::allocationCount() - allocationsBefore) / double(frames);
  // These counters describe the last frame alone, unlike the allocations, which are averaged over
  // the timed frames.
  const auto& stats = world.system<hw::RenderSystem>().lastFrame();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["lights"] = stats.lights;
}

void BM_RenderFrame500Objects8Lights(benchmark::State& state) { renderFrame(state, static_cast<int>(state.range(0))); }
// Runs once for each quality level 0, 1 and 2. Wall time is used because CPU time of this thread
// would miss time spent waiting for the renderer.
BENCHMARK(BM_RenderFrame500Objects8Lights)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
