// Loads the interstitial ad unit at start and shows it when asked (the intro asks once),
// loading the next one at once. Failures are only logged; nothing waits for the advert.
#pragma once

#include <string>

#include "core/World.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"

namespace hw {

class KovexInterstatialAds : public Behaviour, public AdLoadListener, public AdShowListener {
 public:
  std::string _androidAdUnitId = Ads::builtInDefault(Ads::Identifier::InterstitialAndroid);
  std::string _iOsAdUnitId = Ads::builtInDefault(Ads::Identifier::InterstitialIos);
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
