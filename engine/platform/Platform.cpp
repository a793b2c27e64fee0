/*
 * Runs the game on SDL and OpenGL, or on nothing at all when headless, behind one interface.
 * Platform::create picks the implementation; the SDL one must get through open() before any other
 * call, since that makes the window, the context and the sizes the rest reads. In each frame
 * pumpEvents() turns SDL events into DeviceEvents on the world's queue, and present() keeps a copy
 * if a screenshot is wanted, then swaps. Sizes pass from updateSize() to the RenderSystem, the
 * pointer conversions and the frame reads. The two scene functions at the end let a worker load
 * while this thread brings graphics up.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "core/Log.h"
#include "core/World.h"
#include "engine/input/DeviceEvents.h"
#include "engine/platform/internal/Sdl.h"
#include "engine/render/FirstFrame.h"
#include "engine/render/ImageFiles.h"
#include "engine/render/RenderSystem.h"

namespace hw {

namespace {

// Under the leak checker every library loaded with the GL context stays loaded to the end:
// the driver keeps allocations for the whole process, and once it is unloaded they look
// leaked, with stacks nobody can name. Kept loaded, they are reachable, and whatever the
// driver does leak is named by module in tools/sanitize/lsan.supp.
void keepLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  // The names are gathered first and opened after the walk, so the loader is not entered again
  // from inside its own callback.
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The main program is listed with an empty name and needs no pinning.
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        // Anything but zero would end the walk at this library.
        return 0;
      },
      &names);
  // RTLD_NOLOAD finds only what is already loaded, and RTLD_NODELETE then marks it as never to be
  // unloaded, so the returned handle is not needed.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// pumpEvents() is always true here, so a loop that runs on it needs some other way to end.
class HeadlessPlatform : public Platform {
 public:
  // Width and height fall back separately: 0 by 600 becomes 1280 by 600.
  HeadlessPlatform(World& world, const PlatformOptions& o)
      : width_(o.width > 0 ? o.width : 1280), height_(o.height > 0 ? o.height : 720) {
    // No attachGraphics() call will bring the size in this mode, so the RenderSystem is told here.
    world.system<RenderSystem>().setScreenSize(width_, height_);
  }
  bool pumpEvents() override { return true; }
  void present() override {}
  bool writeScreenshot(const std::string&) override {
    diagnostic("platform: no screenshot in headless mode (no picture is drawn)");
    return false;
  }
  const std::vector<unsigned char>& lastFrame() const override { return frame_; }
  std::vector<unsigned char> readFrame() override { return {}; }
  void waitForGpu() override {}
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  bool hasGraphics() const override { return false; }
  std::string graphicsDescription() const override { return "none"; }

 private:
  int width_, height_;
  // Stays empty; it exists because lastFrame() returns a reference.
  std::vector<unsigned char> frame_;
};

// Goes by the character the layout gives a key, not by its position, so W is wherever the player's
// keyboard types w. Unlisted keys become Other and are still queued.
KeyCode keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_w:
      return KeyCode::W;
    case SDLK_a:
      return KeyCode::A;
    case SDLK_s:
      return KeyCode::S;
    case SDLK_d:
      return KeyCode::D;
    case SDLK_e:
      return KeyCode::E;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    default:
      return KeyCode::Other;
  }
}

// The result counts only when `known` comes back true; the A returned for an unlisted button is a
// filler that the caller must drop.
PadButton padButtonOf(int sdlButton, bool& known) {
  known = true;
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      known = false;
      return PadButton::A;
  }
}

// Each handle or flag is set only once its step has succeeded, so the destructor can undo an
// open() that stopped halfway.
class SdlPlatform : public Platform {
 public:
  SdlPlatform(World& world, PlatformOptions o) : world_(world), options_(std::move(o)) {}

  ~SdlPlatform() override {
    // Teardown runs against the order of open(): pads before their subsystem, the context before
    // its window, the window before video.
    for (auto& [id, pad] : pads_) sdl::api().GameControllerClose(pad);
    if (padsUp_) sdl::api().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context_) {
      // The RenderSystem lets go while the context still exists. This also means the world must
      // outlive the platform.
      world_.system<RenderSystem>().detachGraphics();
      sdl::api().GL_DeleteContext(context_);
    }
    if (window_) sdl::api().DestroyWindow(window_);
    if (videoUp_) sdl::api().QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Brings up the library, video, window, context and renderer in that order. On failure it
  // returns false and leaves what was made so far to the destructor.
  bool open() {
    // Must come first: until it succeeds, the function table behind sdl::api() is not usable.
    if (std::string why; !sdl::load(&why)) {
      diagnostic("platform: " + why);
      return false;
    }
    bool offscreen = options_.mode == PlatformOptions::Offscreen;
    // The offscreen driver draws through EGL with no display server at all.
    if (offscreen)
      sdl::api().SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
      sdl::api().ResetHint(SDL_HINT_VIDEODRIVER);
    // SDL reads the driver hint when video starts, so it is settled above. The reset matters when
    // an earlier offscreen platform in this process left its override behind.
    if (sdl::api().InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video cannot start");
    videoUp_ = true;
    Uint32 flags =
        SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // These are window units; on a high-DPI screen the drawable can have more pixels, which
    // updateSize() finds out.
    int w = options_.width > 0 ? options_.width : 1280, h = options_.height > 0 ? options_.height : 720;
    // OpenGL ES 3.0 first (what phones run), desktop GL 3.3 core where ES is missing.
    for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
      // Clears what the failed attempt asked for. The attributes must be set before the window is
      // created, because SDL picks the window's pixel format from them.
      sdl::api().GL_ResetAttributes();
      sdl::api().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                                 attempt == 0 ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
      sdl::api().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      sdl::api().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt == 0 ? 0 : 3);
      sdl::api().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
      sdl::api().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
      sdl::api().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
      sdl::api().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      sdl::api().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
      sdl::api().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      window_ =
          sdl::api().CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
      // No window for these attributes: the next attempt may still get one.
      if (!window_) continue;
      context_ = sdl::api().GL_CreateContext(window_);
      if (!context_) {
        // The window was made for the attributes that failed, so the next attempt needs a new one.
        // Nulling the pointer keeps the destructor from destroying it twice.
        sdl::api().DestroyWindow(window_);
        window_ = nullptr;
      }
    }
    if (!context_) return fail("no OpenGL ES 3.0 or OpenGL 3.3 context");
    // The GL calls below and in attachGraphics() need the context current on this thread.
    sdl::api().GL_MakeCurrent(window_, context_);
    // Offscreen frames have no display to wait for; a window swaps in step with the screen's
    // refresh.
    sdl::api().GL_SetSwapInterval(offscreen ? 0 : 1);
    // Comes before attachGraphics(), which takes the size in drawable pixels.
    updateSize();
    description_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    description_ += std::string(" / ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    world_.system<RenderSystem>().attachGraphics(drawableW_, drawableH_);
    // Comes after the renderer is attached, so that libraries the driver has pulled in by then are
    // on the list too.
    keepLibrariesLoaded();
    // Gamepads in a window only: offscreen runs are scripted. Without them the game plays on.
    if (!offscreen) padsUp_ = sdl::api().InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return true;
  }

  // With a null event SDL leaves the event in its queue, so the next pumpEvents() still gets it.
  void waitForEvents(int ms) override { sdl::api().WaitEventTimeout(nullptr, ms); }

  // Devices name fingers with arbitrary 64-bit ids; the game sees small indices, the lowest
  // free one for each new finger, kept until it lifts.
  int64_t fingerIndex(SDL_FingerID id, bool lifting) {
    // Looks for the slot already held by this finger, then, if there is none, for the lowest free
    // one. With fingers on 0 and 1, lifting the first frees 0; a third finger then gets 0 while
    // the second keeps 1.
    size_t i = 0;
    while (i < fingers_.size() && !(fingers_[i].used && fingers_[i].id == id)) ++i;
    if (i == fingers_.size()) {
      i = 0;
      while (i < fingers_.size() && fingers_[i].used) ++i;
      // Slots are reused but never erased, as erasing would shift the indices of fingers still
      // down. The list grows only to the largest number held at once.
      if (i == fingers_.size()) fingers_.push_back({});
      fingers_[i] = {id, true};
    }
    // The index is still returned after the slot is freed, so the FingerUp event carries the
    // number the finger had.
    if (lifting) fingers_[i].used = false;
    return static_cast<int64_t>(i);
  }

  bool pumpEvents() override {
    auto& queue = world_.system<DeviceEventQueue>();
    SDL_Event e;
    while (sdl::api().PollEvent(&e)) {
      // Made anew for each event, so a field that a case leaves unset holds its default and
      // nothing from the event before.
      DeviceEvent d;
      switch (e.type) {
        case SDL_QUIT:
          // Never cleared, so every later call returns false as well; the events still waiting are
          // handled first.
          closed_ = true;
          break;
        // An app in the background counts as minimised, with the focus flag left as it was. If
        // focus is lost meanwhile, coming back is not enough to be in front until it is regained.
        case SDL_APP_WILLENTERBACKGROUND:
          setInFront(queue, inputFocus_, true);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          setInFront(queue, inputFocus_, false);
          break;
        case SDL_CONTROLLERDEVICEADDED:
          // When a pad is added, `which` is a device index, but removal reports an instance id, so
          // the pad is stored under its instance id.
          if (SDL_GameController* pad = sdl::api().GameControllerOpen(e.cdevice.which))
            pads_.emplace_back(sdl::api().JoystickInstanceID(sdl::api().GameControllerGetJoystick(pad)), pad);
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          for (size_t i = 0; i < pads_.size(); ++i)
            if (pads_[i].first == e.cdevice.which) {
              sdl::api().GameControllerClose(pads_[i].second);
              // The loop ends right after this, so the shifted list is not walked further.
              pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
              // A pad pulled out mid-walk stops walking and looking.
              for (int a = 0; a < kPadAxes; ++a) queue.push({.kind = DeviceEventKind::PadAxis, .button = a});
              break;
            }
          break;
        case SDL_CONTROLLERAXISMOTION: {
          // Sticks only (triggers are not used); SDL's y points down, ours up.
          int axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX    ? static_cast<int>(PadAxis::LeftX)
                     : e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY  ? static_cast<int>(PadAxis::LeftY)
                     : e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ? static_cast<int>(PadAxis::RightX)
                     : e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY ? static_cast<int>(PadAxis::RightY)
                                                                  : -1;
          // Triggers end here.
          if (axis < 0) break;
          // SDL's range is -32768 to 32767, so the lowest value would come out just under -1 and
          // is clamped; 16384 gives about 0.5.
          float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
          bool flip = axis == static_cast<int>(PadAxis::LeftY) || axis == static_cast<int>(PadAxis::RightY);
          // A stick pushed fully up reads -32768, clamps to -1 and is queued as 1.
          queue.push({.kind = DeviceEventKind::PadAxis, .x = flip ? -v : v, .button = axis});
          break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
          bool known = false;
          PadButton b = padButtonOf(e.cbutton.button, known);
          // Buttons outside the mapping, such as stick clicks, are dropped.
          if (known)
            queue.push({.kind = DeviceEventKind::PadButton,
                        .button = static_cast<int>(b),
                        .down = e.type == SDL_CONTROLLERBUTTONDOWN});
          break;
        }
        case SDL_WINDOWEVENT:
          // Offscreen runs are scripted: a hidden window there is no player leaving.
          if (options_.mode == PlatformOptions::Window) {
            switch (e.window.event) {
              case SDL_WINDOWEVENT_FOCUS_LOST:
                inputFocus_ = false;
                break;
              case SDL_WINDOWEVENT_FOCUS_GAINED:
                inputFocus_ = true;
                break;
              case SDL_WINDOWEVENT_MINIMIZED:
              case SDL_WINDOWEVENT_HIDDEN:
                minimised_ = true;
                break;
              case SDL_WINDOWEVENT_RESTORED:
              case SDL_WINDOWEVENT_SHOWN:
              case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                break;
              default:
                break;
            }
            // Runs after every window event but queues only real changes: if minimising brings
            // both a lost focus and a minimise, the first queues the Focus event and the second
            // adds nothing.
            setInFront(queue, inputFocus_, minimised_);
          }
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            // SDL can send both size events for one resize. Comparing the drawable size before and
            // after makes the second do nothing.
            int oldW = drawableW_, oldH = drawableH_;
            updateSize();
            if (oldW != drawableW_ || oldH != drawableH_) {
              // The renderer has the new size before the game can read the Resize event.
              world_.system<RenderSystem>().setScreenSize(drawableW_, drawableH_);
              d.kind = DeviceEventKind::Resize;
              d.x = static_cast<float>(drawableW_);
              d.y = static_cast<float>(drawableH_);
              queue.push(d);
            }
          }
          break;
        case SDL_MOUSEMOTION:
          // Touch screens also send mouse events made up from the touches; the touches count.
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          d.kind = DeviceEventKind::MouseMove;
          toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), d.x, d.y);
          // Movement is a difference, so it is scaled without the window's origin; y changes sign
          // to point up.
          d.dx = static_cast<float>(e.motion.xrel) * scaleX_;
          d.dy = -static_cast<float>(e.motion.yrel) * scaleY_;
          queue.push(d);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          d.kind = DeviceEventKind::MouseButton;
          toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), d.x, d.y);
          d.button = e.button.button;  // 1 left, 2 middle, 3 right
          d.down = e.type == SDL_MOUSEBUTTONDOWN;
          queue.push(d);
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
          d.kind = e.type == SDL_FINGERDOWN ? DeviceEventKind::FingerDown
                   : e.type == SDL_FINGERUP ? DeviceEventKind::FingerUp
                                            : DeviceEventKind::FingerMove;
          // Called for moves too, which find the slot taken at touch down; only lifting frees it.
          d.fingerId = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERUP);
          // Finger positions are normalised with y down.
          d.x = e.tfinger.x * static_cast<float>(drawableW_);
          // On a drawable 720 high, a touch at 0.25 from the top lands at 0.75 * 720 = 540 from
          // the bottom.
          d.y = (1.0f - e.tfinger.y) * static_cast<float>(drawableH_);
          d.dx = e.tfinger.dx * static_cast<float>(drawableW_);
          d.dy = -e.tfinger.dy * static_cast<float>(drawableH_);
          queue.push(d);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          // A held key keeps sending key-down events; only the first press and the release go
          // through.
          if (e.key.repeat) break;
          d.kind = DeviceEventKind::Key;
          d.key = keyOf(e.key.keysym.sym);
          d.down = e.type == SDL_KEYDOWN;
          queue.push(d);
          break;
        default:
          break;
      }
    }
    return !closed_;
  }

  // Has to run before the swap, since the back buffer's contents are undefined afterwards.
  std::vector<unsigned char> readFrame() override {
    // Four bytes a pixel; the cast comes first so the product is worked out in size_t, not int.
    std::vector<unsigned char> rows(static_cast<size_t>(drawableW_) * drawableH_ * 4);
    // Reads the window's own framebuffer whatever target was bound last. The binding is not put
    // back.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows arrive without padding, as the stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawableW_, drawableH_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures are stored top row first.
    std::vector<unsigned char> out(rows.size());
    size_t stride = static_cast<size_t>(drawableW_) * 4;
    // With 720 rows, row 0 as read goes to row 719 of the picture.
    for (int y = 0; y < drawableH_; ++y) std::memcpy(&out[(drawableH_ - 1 - y) * stride], &rows[y * stride], stride);
    return out;
  }

  void present() override {
    if (!options_.screenshotPath.empty()) {
      // Reading back makes the CPU wait for the GPU, so it is done only when a screenshot path was
      // given.
      frame_ = readFrame();
      // The size is kept with the pixels: a later resize changes the drawable but not this copy.
      frameW_ = drawableW_;
      frameH_ = drawableH_;
    }
    sdl::api().GL_SwapWindow(window_);
  }

  bool writeScreenshot(const std::string& path) override {
    // A platform created without a screenshot path gets here through the overload that takes no
    // path, and fails quietly.
    if (path.empty()) return false;
    if (frame_.empty()) {
      diagnostic("platform: no frame was presented, so no screenshot is written to \"" + path + "\"");
      return false;
    }
    // Cleared so that the reason given below is not left over from an earlier call. If it is still
    // 0 after the failure, a general I/O error is reported.
    errno = 0;
    if (!images::writePng(path, frameW_, frameH_, frame_.data())) {
      diagnostic("platform: cannot write the screenshot \"" + path + "\": " + std::strerror(errno ? errno : EIO));
      return false;
    }
    return true;
  }

  const std::vector<unsigned char>& lastFrame() const override { return frame_; }
  void waitForGpu() override { glFinish(); }
  int screenWidth() const override { return drawableW_; }
  int screenHeight() const override { return drawableH_; }
  bool hasGraphics() const override { return true; }
  std::string graphicsDescription() const override { return description_; }

 private:
  // `used` alone says whether a slot is taken, because an id of 0 could belong to a real finger.
  struct FingerSlot {
    SDL_FingerID id = 0;
    bool used = false;
  };
  std::vector<FingerSlot> fingers_;

  // The game is in front while the window has the input focus and is not minimised; each
  // change is one Focus event.
  void setInFront(DeviceEventQueue& queue, bool focus, bool minimised) {
    // Both flags are stored even when the outcome is unchanged. A window that loses focus while
    // minimised is thus still not in front once it is restored.
    inputFocus_ = focus;
    minimised_ = minimised;
    bool inFront = focus && !minimised;
    if (inFront == inFront_) return;
    inFront_ = inFront;
    queue.push({.kind = DeviceEventKind::Focus, .down = inFront});
  }

  // Always false, so open() can return it directly. SDL's error text is read at once, before
  // another call can replace it.
  bool fail(const char* what) {
    diagnostic(std::string("platform: ") + what + ": " + sdl::api().GetError());
    return false;
  }

  // Relates window units to pixels. A 1280 by 720 window with a 2560 by 1440 drawable gets a scale
  // of 2 both ways; if no drawable size is reported, the window size serves for both.
  void updateSize() {
    int ww = 0, wh = 0;
    sdl::api().GetWindowSize(window_, &ww, &wh);
    sdl::api().GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) {
      drawableW_ = ww;
      drawableH_ = wh;
    }
    // The height toPixels() flips against, in window units.
    windowH_ = wh > 0 ? wh : drawableH_;
    scaleX_ = ww > 0 ? static_cast<float>(drawableW_) / ww : 1.0f;
    scaleY_ = wh > 0 ? static_cast<float>(drawableH_) / wh : 1.0f;
  }

  // Window coordinates (top-left origin, y down, points) to drawable pixels (bottom-left, y up).
  void toPixels(float wx, float wy, float& px, float& py) const {
    px = wx * scaleX_;
    // Flips first, then scales: in a window 720 high at scale 2, y 700 becomes 20 * 2 = 40 pixels
    // above the bottom.
    py = (static_cast<float>(windowH_) - wy) * scaleY_;
  }

  World& world_;
  PlatformOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoUp_ = false;
  bool padsUp_ = false;
  // Instance id and open handle; each pad here is closed once, on removal or in the destructor.
  std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> pads_;
  // The game starts in front, so focus gained at startup queues nothing.
  bool inputFocus_ = true, minimised_ = false, inFront_ = true;
  bool closed_ = false;
  int drawableW_ = 0, drawableH_ = 0, windowH_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  std::string description_;
  std::vector<unsigned char> frame_;
  int frameW_ = 0, frameH_ = 0;
};

}  // namespace

std::unique_ptr<Platform> Platform::create(World& world, const PlatformOptions& options) {
  std::unique_ptr<Platform> p;
  if (options.mode == PlatformOptions::Headless) {
    p = std::make_unique<HeadlessPlatform>(world, options);
  } else {
    // Inside this block the name `sdl` is the platform pointer and hides the namespace. If open()
    // fails, returning destroys the object, which undoes the steps already taken.
    auto sdl = std::make_unique<SdlPlatform>(world, options);
    if (!sdl->open()) {
      // Takes back what buildSceneAhead() announced, as no context will come.
      expectGraphics(false);
      return nullptr;
    }
    p = std::move(sdl);
  }
  // Serves writeScreenshot() without a path; present() decides from its own copy of the options.
  p->screenshotPath_ = options.screenshotPath;
  return p;
}

// Setting the threshold also stops glibc from adjusting it by itself, so it stays at 32 << 20 =
// 33554432 bytes. With other C libraries this does nothing.
void tuneAllocator() {
#if defined(__GLIBC__)
  // Blocks up to 32 MB come from the heap instead of a mapping of their own each: every
  // such mapping is made, faulted in and unmapped again, and the unmapping waits for the
  // other threads' page faults (the loading thread's, the driver's, the picture decoders').
  // Keeping freed memory as well (M_TRIM_THRESHOLD) raised the rendered house's peak by 17 MB
  // and the headless start did not gain from it.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

std::future<BuiltScene> buildSceneAhead(World& world, const std::string& file, bool forGraphics) {
  // Said before the worker starts, so every picture it loads sees it.
  if (forGraphics) expectGraphics(true);
  // The file name is copied for the worker, but the world is held by reference and must outlive
  // it. The returned future waits for the worker when destroyed, so dropping it early blocks.
  return std::async(std::launch::async, [&world, file] { return world.buildSceneFile(file); });
}

void enterSceneBuiltAhead(World& world, std::future<BuiltScene>& ahead, int buildIndex) {
  RenderSystem& render = world.system<RenderSystem>();
  // The zero wait only polls, so a warm-up step runs between checks. Once the scene is ready or no
  // steps are left the loop ends, and get() below waits for whatever remains.
  while (ahead.wait_for(std::chrono::seconds(0)) != std::future_status::ready && render.warmUpStep()) {
  }
  // get() can be called once and rethrows a loading error before enterScene() starts.
  world.enterScene(ahead.get(), buildIndex);
}

}  // namespace hw
