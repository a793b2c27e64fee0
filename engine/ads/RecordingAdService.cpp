/*
 * Answers each call from its scripted queue first, then with failEverything if set, and otherwise
 * with success.
 */
#include "engine/ads/RecordingAdService.h"

#include <algorithm>

namespace hw {

namespace {
// Leaves `out` untouched when the script is empty, so the caller goes on with its default answer,
// which carries no error.
template <class A>
bool nextScripted(std::deque<A>& script, A& out) {
  if (script.empty()) return false;
  out = std::move(script.front());
  script.pop_front();
  return true;
}
}  // namespace

int RecordingAdService::count(AdCall::Kind kind, const std::string& id) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const AdCall& c) { return c.kind == kind && (id.empty() || c.id == id); }));
}

AdAnswer RecordingAdService::initialize(const std::string& /*gameId*/, bool /*testMode*/) {
  AdAnswer a;
  if (nextScripted(initializeAnswers, a)) return a;
  if (failEverything) a.error = failEverything, a.message = "scripted failure";
  return a;
}

AdAnswer RecordingAdService::load(const std::string& /*adUnitId*/, AdKind /*kind*/) {
  AdAnswer a;
  if (nextScripted(loadAnswers, a)) return a;
  if (failEverything) a.error = failEverything, a.message = "scripted failure";
  return a;
}

AdShowAnswer RecordingAdService::show(const std::string& /*adUnitId*/, AdKind /*kind*/) {
  AdShowAnswer a;
  if (nextScripted(showAnswers, a)) return a;
  if (failEverything) {
    a.error = failEverything, a.message = "scripted failure";
    return a;
  }
  // Setting an end state means no overlay is made. Even with a length of 0 the completion comes in
  // a later Callbacks stage than the start, because AdsSystem posts it while delivering that
  // start.
  a.endsByItself = completion;
  a.delay = showLength;
  return a;
}

}  // namespace hw
