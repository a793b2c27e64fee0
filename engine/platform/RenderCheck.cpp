// render_check SCENE OUT.png [frames] [width] [height]
// Loads a scene file (a path, or one relative to the content folder), runs a few frames
// offscreen and writes the last one as a PNG.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/Platform.h"
#include "core/Assets.h"
#include "core/Log.h"
#include "core/World.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: render_check SCENE OUT.png [frames] [width] [height]\n");
    return 2;
  }
  std::string scene = argv[1];
  if (!std::filesystem::exists(scene)) scene = hw::assets::resolve(scene);
  int frames = argc > 3 ? std::atoi(argv[3]) : 3;
  hw::PlatformOptions options;
  options.mode = hw::PlatformOptions::Offscreen;
  options.screenshotPath = argv[2];
  if (argc > 4) options.width = std::atoi(argv[4]);
  if (argc > 5) options.height = std::atoi(argv[5]);

  hw::World world;
  auto platform = hw::Platform::create(world, options);
  if (!platform) return 1;
  std::fprintf(stderr, "graphics: %s, %dx%d\n", platform->graphicsDescription().c_str(), platform->screenWidth(),
               platform->screenHeight());
  try {
    world.loadSceneNow(scene);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  for (int i = 0; i < (frames > 0 ? frames : 1); ++i) {
    platform->pumpEvents();
    world.frame(1.0f / 60.0f);
    platform->present();
  }
  return platform->writeScreenshot() ? 0 : 1;
}
