// The second initialiser on the "Admanager" object: it keeps the object across loads like
// KovexAds and picks the platform's game identifier, but never asks the ad service, so its
// two answers never come.
#pragma once

#include <string>

#include "core/World.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"

namespace hw {

class KovexAdManager : public Behaviour, public AdInitListener {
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
