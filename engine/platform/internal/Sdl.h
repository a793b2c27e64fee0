// SDL opened when a window is first wanted: a headless run never loads it, nor the display
// and sound libraries beneath it (about half the process's start).
#pragma once

#include <SDL.h>

#include <string>

namespace hw::sdl {

struct Api {
  decltype(&::SDL_CreateWindow) CreateWindow;
  decltype(&::SDL_DestroyWindow) DestroyWindow;
  decltype(&::SDL_GL_CreateContext) GL_CreateContext;
  decltype(&::SDL_GL_DeleteContext) GL_DeleteContext;
  decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize;
  decltype(&::SDL_GL_MakeCurrent) GL_MakeCurrent;
  decltype(&::SDL_GL_ResetAttributes) GL_ResetAttributes;
  decltype(&::SDL_GL_SetAttribute) GL_SetAttribute;
  decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval;
  decltype(&::SDL_GL_SwapWindow) GL_SwapWindow;
  decltype(&::SDL_GameControllerClose) GameControllerClose;
  decltype(&::SDL_GameControllerGetJoystick) GameControllerGetJoystick;
  decltype(&::SDL_GameControllerOpen) GameControllerOpen;
  decltype(&::SDL_GetError) GetError;
  decltype(&::SDL_GetPlatform) GetPlatform;
  decltype(&::SDL_GetWindowSize) GetWindowSize;
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_JoystickInstanceID) JoystickInstanceID;
  decltype(&::SDL_OpenURL) OpenURL;
  decltype(&::SDL_PollEvent) PollEvent;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem;
  decltype(&::SDL_ResetHint) ResetHint;
  decltype(&::SDL_SetHintWithPriority) SetHintWithPriority;
  decltype(&::SDL_WaitEventTimeout) WaitEventTimeout;
};

// Loads the library and its functions once; false, with the reason in `why`, when it cannot.
bool load(std::string* why = nullptr);
// The functions; only after load() said true.
const Api& api();

}  // namespace hw::sdl
