// Sets up the ad service once for the whole run: its object (tagged "Admanager") survives
// scene loads, and copies of it in later scenes remove themselves at the end of the frame.
#pragma once

#include <string>

#include "core/World.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"

namespace hw {

class KovexAds : public Behaviour, public AdInitListener {
 public:
  std::string _androidGameId = Ads::builtInDefault(Ads::Identifier::AndroidGameId);
  std::string _iOsGameId;
  bool _testMode = false;
  bool _enablePerPlacementMode = true;
  std::string _gameId;

  void InitializeAds();

  void awake() override;
  void onInitializationComplete() override;
  void onInitializationFailed(AdError error, const std::string& message) override;
};

}  // namespace hw
