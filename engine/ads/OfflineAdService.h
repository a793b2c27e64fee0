// The default ad service: local and offline. Its answers depend only on the world's seed and
// its configuration, never on the network, the wall clock or the game's own random draws.
#pragma once

#include <cstdint>
#include <optional>

#include "core/Clock.h"
#include "engine/ads/AdService.h"

namespace hw {

struct OfflineAdConfig {
  double initializeDelay = 0.5;  // seconds of game time before initialisation answers
  double loadDelay = 1.0;        // seconds before a load answers (counted from initialisation)
  float fillRate = 1;            // share of loads that find an advert; the rest fail NoFill
  // Every call of that kind fails with this error.
  std::optional<AdError> initializeFailure;
  std::optional<AdError> loadFailure;
  std::optional<AdError> showFailure;
};

class OfflineAdService : public AdService {
 public:
  OfflineAdService(uint64_t seed, OfflineAdConfig config = {});

  OfflineAdConfig& config() { return config_; }
  bool testMode() const { return testMode_; }

  AdAnswer initialize(const std::string& gameId, bool testMode) override;
  AdAnswer load(const std::string& adUnitId, AdKind kind) override;
  AdShowAnswer show(const std::string& adUnitId, AdKind kind) override;

 private:
  OfflineAdConfig config_;
  Random random_;
  bool testMode_ = false;
};

}  // namespace hw
