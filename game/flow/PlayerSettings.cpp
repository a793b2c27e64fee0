/*
 * Reads and writes player settings through one clamping pair, so callers get values within range
 * whatever the store holds. Writing also pushes the volumes to the mixer.
 */
#include "game/flow/PlayerSettings.h"

#include <algorithm>

#include "core/World.h"
#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioSystem.h"

namespace hw {

namespace settings {

int read(World& world, const char* key, Range range) {
  // The fallback is clamped too when the key has no value.
  return std::clamp(world.settings().getInt(key, range.fallback), range.min, range.max);
}

int write(World& world, const char* key, Range range, int value) {
  int v = std::clamp(value, range.min, range.max);
  world.settings().setInt(key, v);
  // Runs for any key, so a volume change is heard at once.
  applyVolumes(world);
  return v;
}

}  // namespace settings

int storedQuality(World& world) {
  // A stored 7 reads as 2, and -1 as 0.
  return settings::read(world, settings::kQuality, {0, 2, settings::kDefaultQuality, 1});
}

float lookSensitivity(World& world) {
  // Converted before dividing, so 50 gives 0.5 rather than 0.
  return static_cast<float>(settings::read(world, settings::kLookSensitivity, settings::kLookSensitivityRange)) / 100;
}

bool captionsOn(World& world) { return settings::read(world, settings::kCaptions, settings::kSwitchRange) != 0; }
bool advertsOn(World& world) { return Ads::enabled(world); }

void applyVolumes(World& world) {
  auto percent = [&](const char* key) {
    return static_cast<float>(settings::read(world, key, settings::kVolumeRange)) / 100;
  };
  setMixVolumes(world,
                {percent(settings::kMasterVolume), percent(settings::kMusicVolume), percent(settings::kEffectsVolume)});
}

}  // namespace hw
