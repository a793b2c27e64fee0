// An event list: calls on named operations of components, configured in the scene and
// invoked all at once by code (button click lists, the inspect trigger's list).
#pragma once

#include <functional>
#include <vector>

#include "core/TypeRegistry.h"

namespace hw {

struct EventCall {
  Ref<Component> target;
  const OperationInfo* op = nullptr;
  Argument argument;
};

class EventList {
 public:
  // Calls every entry in order, inside the caller's moment, then the listeners added in
  // code. An entry whose target was destroyed is skipped; a disabled target still runs.
  // A failure inside an entry propagates and ends the caller's moment.
  void invoke() const;
  void addCall(EventCall call) { calls_.push_back(std::move(call)); }
  void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  size_t size() const { return calls_.size() + listeners_.size(); }
  bool empty() const { return size() == 0; }
  const std::vector<EventCall>& calls() const { return calls_; }

 private:
  std::vector<EventCall> calls_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace hw
