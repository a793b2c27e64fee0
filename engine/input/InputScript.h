// Scripted input for headless runs and tests: device events stamped with the frame at which
// they arrive. The text format is described in README.md ("Input scripts").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/DeviceEvents.h"

namespace hw {

class World;
class InputSystem;

// Taps choose their own finger ids, one per tap, from here up (script fingers are 0..999).
inline constexpr int64_t kFirstTapFinger = 1000;

// A malformed script: the message starts with "file:line:".
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptEvent {
  enum class Kind { Device, TapPress, TapRelease, Drag };
  uint64_t frame = 0;
  int line = 0;  // 0 for events fed from code
  Kind kind = Kind::Device;
  DeviceEvent device{};
  // Positions written as a percentage are fractions of the screen size, resolved when played.
  bool xFraction = false, yFraction = false;
  bool motionOnly = false;  // a mouse motion that leaves the pointer where it is
  std::string button{};     // taps: the button object's name
  // Drags: the finger lands at device.x/y, makes `dragSteps` even moves to `dragTo` on the
  // next frames and lifts one frame after the last. The moves are made as the frames come,
  // so a long drag costs no memory.
  Vector2 dragTo{};
  uint64_t dragSteps = 0;
  // Among events of one frame, the lower order plays first (the order of the file).
  uint64_t order = 0;
};

// The press and the release one frame later of a tap on the named button.
void appendTap(std::vector<ScriptEvent>& out, uint64_t frame, int64_t finger, const std::string& button, int line = 0);

class InputScript {
 public:
  // Throws InputScriptError naming file and line for anything malformed, and for a finger
  // (or the left mouse button) lifted that is not down or pressed while already down.
  static InputScript load(const std::string& path);
  static InputScript parse(const std::string& text, const std::string& fileForMessages);

  const std::string& file() const { return file_; }
  // In frame order (events of one frame keep their order in the file).
  const std::vector<ScriptEvent>& events() const { return events_; }
  // The frame of the last event (a drag's lift), or 0 for an empty script.
  uint64_t lastFrame() const { return lastFrame_; }

 private:
  std::string file_;
  std::vector<ScriptEvent> events_;
  uint64_t lastFrame_ = 0;
};

// Where a named on-screen button can be tapped. The interface system, which knows the
// widgets, hands itself to the input system when it starts (the input library knows none).
class TapTargets {
 public:
  virtual ~TapTargets() = default;
  // The button's centre in pixels, or nothing with `problem` saying why (unknown, hidden,
  // covered).
  virtual std::optional<Vector2> tapPoint(const std::string& name, std::string& problem) = 0;
};

// Feeds scripted events into the device queue at their frames (frame index =
// world.time().frameCount at the input stage). Events whose frame has passed play at once.
class InputScriptPlayer {
 public:
  void play(InputScript script);
  // Adds one event, keeping frame order (used by the programmatic feed).
  void schedule(ScriptEvent e);
  bool finished() const { return next_ >= events_.size() && drags_.empty(); }
  // Pushes every due event into `queue`.
  // Named taps are resolved through `targets` (none: no interface is running).
  void feed(World& world, DeviceEventQueue& queue, int screenWidth, int screenHeight, TapTargets* targets);

 private:
  std::string file_;
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  uint64_t nextOrder_ = 0;  // for events scheduled from code: after the script's
  // Drags in flight: `step` is the next one (1..steps the moves, steps + 1 the lift).
  struct Drag {
    ScriptEvent start;
    uint64_t step;
    uint64_t frame() const { return start.frame + step; }
  };
  std::vector<Drag> drags_;
  void playDevice(const ScriptEvent& e, DeviceEventQueue& queue, int& screenWidth, int& screenHeight);
  ScriptEvent dragStep(const Drag& d) const;
  // Where each tap's finger went down, so its release lands at the same point.
  struct TapPoint {
    int64_t finger;
    Vector2 position;
  };
  std::vector<TapPoint> taps_;
  Vector2 lastMouse_;  // where the script left the pointer, for button events and motion
  bool mouseKnown_ = false;
};

}  // namespace hw
