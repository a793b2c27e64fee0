// The maker's privacy-policy page, opened from the main menu: a text setting, so a build can
// point elsewhere without a new scene.
#pragma once

#include <string>

#include "core/World.h"

namespace hw {

constexpr const char* kPrivacyPageSetting = "PrivacyPage";
constexpr const char* kDefaultPrivacyPage = "https://kovex.example/privacy-and-policy";

inline std::string privacyPageAddress(World& world) {
  return world.settings().getString(kPrivacyPageSetting, kDefaultPrivacyPage);
}

}  // namespace hw
