/*
 * Opens the SDL2 library at run time and fills one table with pointers to its functions. load()
 * runs open() once and remembers the outcome; api() only hands out the table, so load() must have
 * succeeded first.
 */
#include "engine/platform/internal/Sdl.h"

#include <dlfcn.h>

#include <type_traits>

namespace hw::sdl {
namespace {

Api table{};
std::string problem;

bool open() {
  // The handle is not kept or closed, so the pointers stay valid. RTLD_LOCAL keeps SDL's symbols
  // from resolving those of libraries loaded later.
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    problem = std::string("SDL cannot be loaded: ") + (e ? e : "unknown error");
    return false;
  }
  auto get = [&](auto& slot, const char* name) {
    // The slot arrives as a reference, which is stripped to get the pointer type to cast to.
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
    // Only the first missing function is named.
    if (!slot && problem.empty()) problem = std::string("SDL has no ") + name;
  };
  get(table.CreateWindow, "SDL_CreateWindow");
  get(table.DestroyWindow, "SDL_DestroyWindow");
  get(table.GL_CreateContext, "SDL_GL_CreateContext");
  get(table.GL_DeleteContext, "SDL_GL_DeleteContext");
  get(table.GL_GetDrawableSize, "SDL_GL_GetDrawableSize");
  get(table.GL_MakeCurrent, "SDL_GL_MakeCurrent");
  get(table.GL_ResetAttributes, "SDL_GL_ResetAttributes");
  get(table.GL_SetAttribute, "SDL_GL_SetAttribute");
  get(table.GL_SetSwapInterval, "SDL_GL_SetSwapInterval");
  get(table.GL_SwapWindow, "SDL_GL_SwapWindow");
  get(table.GameControllerClose, "SDL_GameControllerClose");
  get(table.GameControllerGetJoystick, "SDL_GameControllerGetJoystick");
  get(table.GameControllerOpen, "SDL_GameControllerOpen");
  get(table.GetError, "SDL_GetError");
  get(table.GetPlatform, "SDL_GetPlatform");
  get(table.GetWindowSize, "SDL_GetWindowSize");
  get(table.InitSubSystem, "SDL_InitSubSystem");
  get(table.JoystickInstanceID, "SDL_JoystickInstanceID");
  get(table.OpenURL, "SDL_OpenURL");
  get(table.PollEvent, "SDL_PollEvent");
  get(table.QuitSubSystem, "SDL_QuitSubSystem");
  get(table.ResetHint, "SDL_ResetHint");
  get(table.SetHintWithPriority, "SDL_SetHintWithPriority");
  get(table.WaitEventTimeout, "SDL_WaitEventTimeout");
  return problem.empty();
}

}  // namespace

bool load(std::string* why) {
  // Threads arriving together wait for one attempt; a failure is remembered too and not tried
  // again.
  static const bool loaded = open();  // the library stays for the process
  if (!loaded && why) *why = problem;
  return loaded;
}

const Api& api() { return table; }

}  // namespace hw::sdl
