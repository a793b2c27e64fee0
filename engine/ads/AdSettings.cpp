/*
 * Ties each advert identifier to a settings key and a built-in default, and reads it from the
 * world's settings at each call, so nothing here has to be refreshed when a setting changes.
 */
#include "engine/ads/AdSettings.h"

#include "core/World.h"

namespace hw::Ads {

const char* settingKey(Identifier which) {
  switch (which) {
    case Identifier::AndroidGameId:
      return "AdsAndroidGameId";
    case Identifier::IosGameId:
      return "AdsIosGameId";
    case Identifier::InterstitialAndroid:
      return "AdUnitInterstitialAndroid";
    case Identifier::InterstitialIos:
      return "AdUnitInterstitialIos";
    case Identifier::RewardedAndroid:
      return "AdUnitRewardedAndroid";
    case Identifier::RewardedIos:
      return "AdUnitRewardedIos";
  }
  return "";
}

const char* builtInDefault(Identifier which) {
  switch (which) {
    case Identifier::AndroidGameId:
      return "5120843";
    case Identifier::IosGameId:
      return "";
    case Identifier::InterstitialAndroid:
      return "Interstitial_Android";
    case Identifier::InterstitialIos:
      return "Interstitial_iOS";
    case Identifier::RewardedAndroid:
      return "Rewarded_Android";
    case Identifier::RewardedIos:
      return "Rewarded_iOS";
  }
  return "";
}

std::string identifier(World& world, Identifier which) {
  return world.settings().getString(settingKey(which), builtInDefault(which));
}

// Equality with the default is the only sign that the scene left the field alone. For RewardedIos,
// "Rewarded_iOS" gives way to the stored setting while "Bonus" is returned as it is; a scene that
// typed the default on purpose gets the setting too.
std::string identifierFor(World& world, Identifier which, const std::string& fieldValue) {
  return fieldValue == builtInDefault(which) ? identifier(world, which) : fieldValue;
}

bool enabled(World& world) { return world.settings().getInt(kAdvertsSetting, 1) != 0; }
void setEnabled(World& world, bool on) { world.settings().setInt(kAdvertsSetting, on ? 1 : 0); }

}  // namespace hw::Ads
