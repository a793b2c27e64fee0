#include <SDL.h>

#include <cstring>

#include "engine/platform/Platform.h"
#include "core/Log.h"

namespace hw {

void PlatformAppServices::openUrl(const std::string& address) {
  AppServices::openUrl(address);
  // Only web addresses: the system opener must never be handed a file or a command.
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
    diagnostic("platform: not opening \"" + address + "\": only http and https addresses are opened");
    return;
  }
  if (SDL_OpenURL(address.c_str()) != 0) diagnostic("platform: cannot open \"" + address + "\": " + SDL_GetError());
}

RuntimePlatform PlatformAppServices::platform() const {
  const char* name = SDL_GetPlatform();
  if (std::strcmp(name, "iOS") == 0) return RuntimePlatform::IPhone;
  if (std::strcmp(name, "Android") == 0) return RuntimePlatform::Android;
  return AppServices::platform();
}

}  // namespace hw
