// The player's settings, stored as integers beside the graphics quality: each key, its
// range and default, read clamped (a hand-edited file cannot push a value out of range) and
// applied at once when changed.
#pragma once

namespace hw {

class World;

namespace settings {

inline constexpr const char* kQuality = "QualitySettings";  // 0, 1 or 2
inline constexpr int kDefaultQuality = 1;
// Percent of the look input, 25..400; multiplies whatever the look's own gain is.
inline constexpr const char* kLookSensitivity = "LookSensitivity";
// Percent, 0..100.
inline constexpr const char* kMasterVolume = "MasterVolume";
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kEffectsVolume = "EffectsVolume";
// 0 or 1.
inline constexpr const char* kCaptions = "Captions";
// Adverts on or off: Ads::kAdvertsSetting, read and written through Ads::enabled.

struct Range {
  int min, max, fallback, step;
};
inline constexpr Range kLookSensitivityRange{25, 400, 100, 25};
inline constexpr Range kVolumeRange{0, 100, 100, 10};
inline constexpr Range kSwitchRange{0, 1, 1, 1};

// The stored value clamped to its range, the fallback when absent.
int read(World& world, const char* key, Range range);
// Stores the value clamped to its range and applies it; returns what was stored.
int write(World& world, const char* key, Range range, int value);

}  // namespace settings

// The stored graphics quality, clamped to 0..2.
int storedQuality(World& world);
// The look multiplier (1 = as the scene configured it).
float lookSensitivity(World& world);
bool captionsOn(World& world);
bool advertsOn(World& world);
// Hands the stored volumes to the audio mix; called at launch and after every change.
void applyVolumes(World& world);

}  // namespace hw
