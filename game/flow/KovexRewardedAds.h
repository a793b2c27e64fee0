// Loads the rewarded ad unit at start and shows it when the game manager asks (scene start,
// game over, finish), loading the next one at once. A completed advert grants nothing: it is
// logged and one more load is asked for. Failures are only logged.
#pragma once

#include <string>

#include "core/World.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"

namespace hw {

class KovexRewardedAds : public Behaviour, public AdLoadListener, public AdShowListener {
 public:
  std::string _androidAdUnitId = Ads::builtInDefault(Ads::Identifier::RewardedAndroid);
  std::string _iOsAdUnitId = Ads::builtInDefault(Ads::Identifier::RewardedIos);
  std::string _adUnitId;

  void LoadAd();
  void ShowAd();

  void awake() override;
  void start() override;

  void onAdLoaded(const std::string& adUnitId) override;
  void onAdFailedToLoad(const std::string& adUnitId, AdError error, const std::string& message) override;
  void onShowFailure(const std::string& adUnitId, AdError error, const std::string& message) override;
  void onShowStart(const std::string& adUnitId) override;
  void onShowClick(const std::string& adUnitId) override;
  void onShowComplete(const std::string& adUnitId, AdCompletion completion) override;
};

}  // namespace hw
