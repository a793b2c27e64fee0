/*
 * Opens web addresses through SDL and recognises phones by the platform name SDL reports, leaving
 * other cases to the base class.
 */
#include <cstring>

#include "core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/internal/Sdl.h"

namespace hw {

void PlatformAppServices::openUrl(const std::string& address) {
  // The base class gets every address, even one refused below.
  AppServices::openUrl(address);
  // Only web addresses: the system opener must never be handed a file or a command.
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
    diagnostic("platform: not opening \"" + address + "\": only http and https addresses are opened");
    return;
  }
  if (std::string why; !sdl::load(&why)) {
    diagnostic("platform: cannot open \"" + address + "\": " + why);
    return;
  }
  if (sdl::api().OpenURL(address.c_str()) != 0)
    diagnostic("platform: cannot open \"" + address + "\": " + sdl::api().GetError());
}

RuntimePlatform PlatformAppServices::platform() const {
  // Asking for the platform loads SDL if nothing has yet; without it the base class answers.
  if (!sdl::load()) return AppServices::platform();
  const char* name = sdl::api().GetPlatform();
  if (std::strcmp(name, "iOS") == 0) return RuntimePlatform::IPhone;
  if (std::strcmp(name, "Android") == 0) return RuntimePlatform::Android;
  return AppServices::platform();
}

}  // namespace hw
