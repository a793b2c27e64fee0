// The settings the adverts read: on or off, and the identifiers the game and its two ad units
// go by on each platform. Identifiers are text settings whose defaults are the game's own.
#pragma once

#include <string>

namespace hw {

class World;

namespace Ads {

// Integer setting: 0 turns adverts off entirely (nothing is asked of the service and the
// advert behaviours log nothing); anything else, or absent, leaves them on.
constexpr const char* kAdvertsSetting = "Adverts";

enum class Identifier {
  AndroidGameId,
  IosGameId,
  InterstitialAndroid,
  InterstitialIos,
  RewardedAndroid,
  RewardedIos,
};

// The text setting that holds an identifier, and its default.
const char* settingKey(Identifier which);
const char* builtInDefault(Identifier which);
// The stored identifier, or the default.
std::string identifier(World& world, Identifier which);
// What a behaviour's identifier field means: the scene's own value, or, where the scene left
// the built-in default, the stored setting.
std::string identifierFor(World& world, Identifier which, const std::string& fieldValue);

bool enabled(World& world);
void setEnabled(World& world, bool on);

}  // namespace Ads
}  // namespace hw
