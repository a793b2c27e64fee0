// The window and its GL context (SDL2; OpenGL ES 3.0, or desktop GL 3.3 core where ES is
// missing), or none at all. Three modes:
//   Window    a resizable, high-DPI aware window; sizes are drawable pixels.
//   Headless  no window and no GL: nothing is drawn, cameras use the virtual screen size.
//   Offscreen SDL's offscreen driver over EGL (Mesa's software renderer): frames are drawn
//             with no display at all, for screenshots and picture tests.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/AppServices.h"
#include "engine/render/Graphics.h"

namespace hw {

class World;
struct BuiltScene;

struct PlatformOptions {
  enum Mode { Window, Headless, Offscreen } mode = Window;
  int width = 1280, height = 720;
  std::string title = "Hushwood";
  // When set, writeScreenshot() saves the last presented frame here as PNG.
  std::string screenshotPath;
};

class Platform {
 public:
  // Null (with a diagnostic) when the window or context cannot be made.
  static std::unique_ptr<Platform> create(World& world, const PlatformOptions& options);
  virtual ~Platform() = default;

  // Moves pending window events into the world's DeviceEventQueue; false once the user has
  // closed the window. The window losing focus or being minimised (a phone's app going to
  // the background) arrives as a Focus event, and so does its return; gamepads come and go
  // with their sticks and buttons (SDL's game-controller interface).
  virtual bool pumpEvents() = 0;
  // Waits up to `ms` milliseconds for the next window event (while the game is in the
  // background, so a suspended game does not spin).
  virtual void waitForEvents(int ms) { (void)ms; }
  // Shows the finished frame (keeping a copy first when a screenshot is wanted).
  virtual void present() = 0;
  // Writes the last presented frame to the screenshot path (or to `path`); false when there
  // is none. Frames are kept only when a screenshot path was given at creation.
  bool writeScreenshot() { return writeScreenshot(screenshotPath_); }
  virtual bool writeScreenshot(const std::string& path) = 0;
  // The last presented frame kept for the screenshot, RGBA8, top row first (empty before).
  virtual const std::vector<unsigned char>& lastFrame() const = 0;
  // The frame drawn so far (before present), RGBA8, top row first; empty when headless.
  virtual std::vector<unsigned char> readFrame() = 0;

  // Blocks until the GPU has finished the frame drawn so far (for timing).
  virtual void waitForGpu() = 0;

  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual bool hasGraphics() const = 0;
  // "OpenGL ES 3.2 Mesa ..." or "none".
  virtual std::string graphicsDescription() const = 0;

 protected:
  std::string screenshotPath_;
};

// The heap set for a process that reads a scene's files: called first thing in main, before
// any thread starts.
void tuneAllocator();

// Reads and builds the scene `file` on a worker thread while this one creates the platform
// (SDL's video calls stay on this thread): the window's GL context and the house's loading
// take about as long each, so the first frame comes that much sooner. With `forGraphics`,
// pictures loaded meanwhile start decoding as soon as the context is up. Until the future is ready nothing
// else may create objects or load assets (see World::buildSceneFile); its get() gives the
// scene for World::enterScene or throws the SceneError, reported as a load on this thread
// would. A failed Platform::create turns the decoding ahead off again.
std::future<BuiltScene> buildSceneAhead(World& world, const std::string& file, bool forGraphics);
// Enters the scene built ahead once it is ready, warming the renderer up while it is not.
void enterSceneBuiltAhead(World& world, std::future<BuiltScene>& ahead, int buildIndex);

// Application services for window mode: web pages open through SDL, never a shell.
class PlatformAppServices : public AppServices {
 public:
  void openUrl(const std::string& address) override;
  RuntimePlatform platform() const override;
};

}  // namespace hw
