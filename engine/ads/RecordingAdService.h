// The fake ad service of headless runs and tests: it records every call the game makes and
// answers from a script, success by default. Shown adverts end by themselves (there is no one
// to press close), completed unless scripted otherwise.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace hw {

class RecordingAdService : public AdService {
 public:
  std::vector<AdCall> calls;
  // Answers used in order, one per call of their kind; when a list runs out, success.
  std::deque<AdAnswer> initializeAnswers;
  std::deque<AdAnswer> loadAnswers;
  std::deque<AdShowAnswer> showAnswers;
  // Every call fails with this error (after the scripted answers).
  std::optional<AdError> failEverything;
  // How unscripted shows end, after this many seconds.
  AdCompletion completion = AdCompletion::Completed;
  double showLength = 0;

  // Calls of a kind, of one identifier when it is given.
  int count(AdCall::Kind kind, const std::string& id = "") const;

  void record(const AdCall& call) override { calls.push_back(call); }
  AdAnswer initialize(const std::string& gameId, bool testMode) override;
  AdAnswer load(const std::string& adUnitId, AdKind kind) override;
  AdShowAnswer show(const std::string& adUnitId, AdKind kind) override;
};

}  // namespace hw
