// Plays the game through the real input path, as a player's fingers would: a finger on the
// right half of the screen to look, the joystick's own finger to walk, taps on buttons.
// End-to-end tests and the demo mode use it; it runs the world's frames itself.
#pragma once

#include <functional>
#include <string>

#include "core/World.h"

namespace hw {

class Driver {
 public:
  explicit Driver(World& world, float frameTime = 1.0f / 60);

  // Runs n frames with no new input (held fingers stay held).
  void frames(int n);
  // Runs frames until `done` holds or `maxFrames` have passed; true when it held.
  bool until(const std::function<bool()>& done, int maxFrames);

  // Turns the view with a right-half drag until the camera's centre points at the point (or
  // at the position of the object with that name or path "Door/Hinge/Panel"), within
  // `toleranceDegrees`.
  bool aimAt(Vector3 point, float toleranceDegrees = 0.5f, int maxFrames = 600);
  bool aimAt(const std::string& objectName, float toleranceDegrees = 0.5f, int maxFrames = 600);
  // Walks with the joystick to within `tolerance` of the point on the floor (x and z).
  bool walkTo(Vector3 point, float tolerance = 0.6f, int maxFrames = 1800);
  // Taps the named on-screen button and runs the frames of the tap (press, release, one
  // frame for the consumers). False when the button cannot be tapped.
  bool tap(const std::string& buttonName);
  // Whether a tap on the named button would land (no diagnostic when not).
  bool canTap(const std::string& buttonName);
  // A right-half finger drag of `delta` pixels spread over `steps` frames.
  void drag(Vector2 delta, int steps);

  // Called after every frame the driver runs (a window presents its picture here).
  std::function<void()> afterFrame;

  World& world() { return world_; }
  int framesRun() const { return framesRun_; }

 private:
  Placement& body();
  Placement& camera();
  // Yaw and pitch still to turn, in degrees (pitch positive = look further down).
  Vector2 lookError(Vector3 point);
  Vector2 lookFingerStart() const;

  World& world_;
  float dt_;
  int framesRun_ = 0;
  int64_t nextFinger_ = 100;
};

}  // namespace hw
