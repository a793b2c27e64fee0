// A behaviour that writes down every moment it receives, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "core/World.h"

namespace hw::test {

struct MomentLog {
  std::vector<std::string> lines;
  void add(const std::string& who, const char* what, uint64_t frame) {
    lines.push_back(who + "." + what + "@" + std::to_string(frame));
  }
  bool has(const std::string& line) const;
  size_t count(const std::string& prefix) const;
  void clear() { lines.clear(); }
};

class Recorder : public Behaviour {
 public:
  MomentLog* log = nullptr;
  // Where recorders made by the scene loader (which cannot set `log`) write.
  static inline MomentLog* sceneLog = nullptr;
  std::string label;
  int updates = 0;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override {
    note("start");
    if (onStart) onStart(*this);
  }
  void update() override {
    ++updates;
    note("update");
    if (onUpdate) onUpdate(*this);
  }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) {
    if (MomentLog* to = log ? log : sceneLog) to->add(label, what, world().time().frameCount);
  }
};

// Adds a recorder to `o` writing into `log`.
Recorder& record(SceneObject& o, MomentLog& log, const std::string& label);

}  // namespace hw::test
