// Touches, mouse and keys for one frame, built in the input stage from the device events the
// platform queued (or a script fed into the same queue). Everything reads the state of the
// current frame; nothing changes until the next input stage.
//
// Desktop conventions: the left mouse button acts as one finger (finger id kMouseFinger
// while it is held), W/A/S/D and the arrow keys give the keyboard stick that pushes the
// on-screen joystick, the "Mouse X"/"Mouse Y" axes are the mouse motion of this frame
// times kMouseAxisPerPixel, and Escape taps the pause button. A gamepad plays through the
// same path (engine/input/Gamepad.h): its left stick pushes the joystick, its right stick
// drags finger kPadLookFinger, its buttons tap on-screen buttons.
//
// Focus: when the app goes to the background every finger is cancelled, keys, buttons and
// sticks are let go, and the world is suspended (game time stops from the next frame) until
// it comes back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/World.h"
#include "engine/input/DeviceEvents.h"
#include "engine/input/InputScript.h"
#include "engine/input/Touch.h"

namespace hw {

class InputSystem : public WorldSystem {
 public:
  // Not -1: behaviours use -1 for "no finger".
  static constexpr int64_t kMouseFinger = 2147483647;
  static constexpr int64_t kPadLookFinger = 2147483646;
  static constexpr float kMouseAxisPerPixel = 0.1f;

  explicit InputSystem(World& world);
  void stage(FrameStage s) override;

  // ---- touches, in order of first contact ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::out_of_range for an index outside 0..touchCount()-1.
  const Touch& getTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // The touch of a finger in this frame, or null.
  const Touch* findTouch(int64_t fingerId) const;

  // ---- mouse (buttons 0 left, 1 right, 2 middle) ----
  Vector2 mousePosition() const { return mousePosition_; }
  // Button 0 is the primary pointer: held while the left button or any touch is down, and
  // "down"/"up" in the frames it starts and stops being held.
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;
  // "Mouse X", "Mouse Y" (motion × kMouseAxisPerPixel), "Horizontal", "Vertical" (keyboard
  // stick); anything else reads 0.
  float getAxis(std::string_view name) const;
  // The platform applies it (relative mouse mode); scripts keep sending motion.
  void setCursorLocked(bool locked) { cursorLocked_ = locked; }
  bool cursorLocked() const { return cursorLocked_; }

  // ---- keys ----
  bool getKey(KeyCode k) const { return keyHeld_[index(k)]; }
  bool getKeyDown(KeyCode k) const { return keyDown_[index(k)]; }
  bool getKeyUp(KeyCode k) const { return keyUp_[index(k)]; }
  // W/A/S/D or arrows as a vector with components in -1..1 and length at most 1.
  Vector2 keyboardStick() const;
  // The keyboard stick and the gamepad's left stick together, at most 1 long: what pushes
  // the on-screen joystick while no finger holds it.
  Vector2 walkStick() const;

  // ---- gamepad ----
  bool padHeld(PadButton b) const { return padHeld_[static_cast<size_t>(b)]; }
  // A stick with its dead zone taken out.
  Vector2 padStick(bool right) const;

  // ---- focus ----
  bool focused() const { return focused_; }

  // ---- screen ----
  int screenWidth() const { return world().screen().width; }
  int screenHeight() const { return world().screen().height; }
  void setScreenSize(int width, int height);

  // ---- programmatic feed: queued like device events, seen from the next input stage ----
  void pressFinger(int64_t fingerId, Vector2 position);
  void moveFinger(int64_t fingerId, Vector2 position);
  void releaseFinger(int64_t fingerId, Vector2 position);
  void cancelFinger(int64_t fingerId);
  // The motion is the distance from the last fed position unless given (a locked cursor).
  void moveMouse(Vector2 position);
  void moveMouse(Vector2 position, Vector2 motion);
  // button 0 left, 1 right, 2 middle.
  void mouseButton(int button, bool down);
  void key(KeyCode k, bool down);
  void padButton(PadButton b, bool down);
  void padAxis(PadAxis a, float value);
  // The app comes to the front (true) or goes to the background.
  void focus(bool focused);
  // A finger lands at `position` in the next frame and lifts in the frame after.
  void tap(Vector2 position);
  // The same at the centre of the named button, resolved through the interface in the
  // tap's frame; an unknown or hidden button gives a diagnostic and no tap.
  void tap(const std::string& buttonName);

  // ---- scripts ----
  void playScript(InputScript script) { player_.play(std::move(script)); }
  // Named taps find their buttons here; the interface system sets itself (null: none).
  void setTapTargets(TapTargets* targets) { tapTargets_ = targets; }
  bool scriptFinished() const { return player_.finished(); }

 private:
  struct TouchState {
    Touch touch;
    Vector2 frameStart;         // position at the start of this frame
    bool changedPhase = false;  // began or left this frame: a second change waits a frame
  };

  static size_t index(KeyCode k) { return static_cast<size_t>(k); }
  DeviceEventQueue& queue();
  void beginFrame();
  void apply(const DeviceEvent& e);
  bool applyFinger(DeviceEventKind kind, int64_t fingerId, Vector2 position);
  void finishFrame();
  void setFocus(bool focused);
  // Taps the first of the named buttons that a finger could press now; none, nothing.
  void pressFirstOf(const std::vector<std::string>& buttons);
  void padLook();

  std::vector<TouchState> states_;
  std::vector<Touch> touches_;  // the public view of states_, rebuilt each frame
  std::vector<DeviceEvent> carryIn_, carryOut_;
  std::vector<int64_t> blocked_;  // fingers whose later events this frame wait for the next
  std::vector<ScriptEvent> tapEvents_;

  Vector2 mousePosition_;
  Vector2 mouseMotion_;
  std::array<bool, 3> buttonHeld_{}, buttonDown_{}, buttonUp_{};
  bool primaryWasHeld_ = false, primaryHeldNow_ = false;
  bool cursorLocked_ = false;

  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Right) + 1;
  std::array<bool, kKeys> keyHeld_{}, keyDown_{}, keyUp_{};

  std::array<bool, kPadButtons> padHeld_{};
  std::array<float, kPadAxes> padAxes_{};
  bool padLookDown_ = false, padLookResting_ = false;
  Vector2 padLookAt_;
  bool focused_ = true;

  InputScriptPlayer player_;
  TapTargets* tapTargets_ = nullptr;
  // Taps fed from code count on from where script taps are unlikely to reach.
  int64_t nextTapFinger_ = kFirstTapFinger + 1000000;
  Vector2 fedMouse_;  // the pointer position of the last moveMouse(), for mouseButton()
};

}  // namespace hw
