/*
 * Turns goals such as looking at or walking to a point into finger events, runs frames, and reads
 * the camera and body placements back to choose the next move. A drag is a press, then moves with
 * a frame after each, then a release and one more frame. walkTo alternates aimAt with a push on
 * the stick, and the look finger is lifted before the stick's finger goes down. Every frame passes
 * through frames(), which keeps the count and calls afterFrame.
 */
#include "game/demo/Driver.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/PlayerSettings.h"
#include "game/player/FPSController.h"

namespace hw {

namespace {
constexpr float kMaxLookPixelsPerFrame = 40;

// Heading is measured from +z towards +x, and the difference is wrapped to the short way round:
// from 170 to -170 degrees gives -340, which becomes 20.
float signedYaw(Vector3 from, Vector3 to) {
  float a = std::atan2(to.x, to.z) - std::atan2(from.x, from.z);
  while (a > mathf::Pi) a -= 2 * mathf::Pi;
  while (a < -mathf::Pi) a += 2 * mathf::Pi;
  return a * mathf::Rad2Deg;
}

float pitchOf(Vector3 dir) {
  float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  return -std::atan2(dir.y, flat) * mathf::Rad2Deg;  // positive looks down
}
}  // namespace

Driver::Driver(World& world, float frameTime) : world_(world), dt_(frameTime) {}

void Driver::frames(int n) {
  for (int i = 0; i < n; ++i) {
    world_.frame(dt_);
    ++framesRun_;
    if (afterFrame) afterFrame();
  }
}

// The condition is tested before each frame and once more after the last, so maxFrames of 0 still
// tests it.
bool Driver::until(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    frames(1);
  }
  return done();
}

Placement& Driver::body() { return Ref<FPSController>(world_.findFirst<FPSController>())->placement(); }

Placement& Driver::camera() { return Camera::main(world_)->placement(); }

Vector2 Driver::lookError(Vector3 point) {
  Vector3 want = point - camera().position();
  Vector3 have = camera().forward();
  return {signedYaw(have, want), pitchOf(want) - pitchOf(have)};
}

Vector2 Driver::lookFingerStart() const { return {Screen::width(world_) * 0.75f, Screen::height(world_) * 0.5f}; }

bool Driver::aimAt(const std::string& objectName, float toleranceDegrees, int maxFrames) {
  Ref<SceneObject> o =
      objectName.find('/') == std::string::npos ? world_.find(objectName) : world_.findPath(objectName);
  if (!o) {
    diagnostic("driver: no active object named \"" + objectName + "\" to aim at");
    return false;
  }
  return aimAt(o->placement().position(), toleranceDegrees, maxFrames);
}

bool Driver::aimAt(Vector3 point, float toleranceDegrees, int maxFrames) {
  // Degrees turned per pixel dragged in one frame. The steps below divide by it, so zero or less
  // gives up before a finger is pressed.
  const float gain =
      Ref<FPSController>(world_.findFirst<FPSController>())->cameraSensitivity * lookSensitivity(world_) * dt_;
  if (gain <= 0) return false;
  int64_t finger = nextFinger_++;
  Vector2 at = lookFingerStart();
  Input::pressFinger(world_, finger, at);
  frames(1);
  bool reached = false;
  for (int i = 0; i < maxFrames; ++i) {
    Vector2 err = lookError(point);
    if (std::fabs(err.x) < toleranceDegrees && std::fabs(err.y) < toleranceDegrees) {
      reached = true;
      break;
    }
    // The look turns by pixels × gain degrees; dragging up looks up.
    Vector2 step(mathf::clamp(err.x / gain, -kMaxLookPixelsPerFrame, kMaxLookPixelsPerFrame),
                 mathf::clamp(-err.y / gain, -kMaxLookPixelsPerFrame, kMaxLookPixelsPerFrame));
    at += step;
    Input::moveFinger(world_, finger, at);
    frames(1);
  }
  // Rest the finger for a frame before lifting it, as a hand does: the look keeps its last
  // step until a resting frame clears it, and the next touch on the right half (a tap on a
  // button) would turn the view by that step again.
  frames(1);
  Input::releaseFinger(world_, finger, at);
  frames(1);
  return reached;
}

bool Driver::walkTo(Vector3 point, float tolerance, int maxFrames) {
  auto distance = [&] {
    Vector3 d = point - body().position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  };
  int used = 0;
  while (used < maxFrames) {
    if (distance() < tolerance) return true;
    // Face the point on a level gaze, then push the stick straight ahead.
    Vector3 eye = camera().position();
    if (!aimAt(Vector3(point.x, eye.y, point.z), 2.0f, 120)) return false;
    // Charged on every pass, so the loop still ends when the push below stops at once each time.
    used += 2;
    Ref<Joystick> stick = world_.findFirst<Joystick>();
    if (!stick) return false;
    Ref<RectPlacement> rect = stick->object().getComponent<RectPlacement>();
    Vector2 centre = rect->centreInPixels();
    float half = rect->pixelRect().height / 2;
    int64_t finger = nextFinger_++;
    Input::pressFinger(world_, finger, centre);
    frames(1);
    float start = distance();
    for (int i = 0; i < 240 && used < maxFrames; ++i, ++used) {
      float d = distance();
      if (d < tolerance || d > start + 1.0f) break;  // arrived, or pushed off course
      // Eases off near the goal: full push from 4 units away, half at 2, and no less than a
      // quarter so the body keeps moving.
      float push = mathf::clamp(d / 4.0f, 0.25f, 1.0f);
      Input::moveFinger(world_, finger, centre + Vector2(0, half * push));
      frames(1);
      // Re-aim when the body has drifted (slid along a wall).
      Vector3 toward = point - body().position();
      if (std::fabs(signedYaw(body().forward(), toward)) > 10) break;
    }
    Input::releaseFinger(world_, finger, centre);
    frames(1);
  }
  return distance() < tolerance;
}

// Success means that no diagnostic line was added during the tap and its three frames, whatever
// wrote it.
bool Driver::tap(const std::string& buttonName) {
  size_t before = diagnostics().lines().size();
  Input::tap(world_, buttonName);
  frames(3);
  return diagnostics().lines().size() == before;
}

bool Driver::canTap(const std::string& buttonName) {
  std::string problem;
  return world_.system<UiSystem>().tapPoint(buttonName, problem).has_value();
}

void Driver::drag(Vector2 delta, int steps) {
  int64_t finger = nextFinger_++;
  Vector2 at = lookFingerStart();
  Input::pressFinger(world_, finger, at);
  frames(1);
  for (int i = 0; i < steps; ++i) {
    // Equal shares: 120 pixels over 6 steps moves 20 a frame. With no steps the division is never
    // reached and the finger only presses and lifts.
    at += delta / static_cast<float>(steps);
    Input::moveFinger(world_, finger, at);
    frames(1);
  }
  // A resting frame before the lift, for the same reason as in aimAt.
  frames(1);
  Input::releaseFinger(world_, finger, at);
  frames(1);
}

}  // namespace hw
