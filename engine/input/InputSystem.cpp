/*
 * Turns queued device events into the touches, mouse, key and gamepad state of one frame. In the
 * input stage, stage() resets the per-frame flags, lets the script player add due events, applies
 * what was carried over and then the queue, moves the right-stick finger and rebuilds touches_.
 * The left mouse button, Escape, pad buttons and right stick all become finger events that end in
 * applyFinger(). A finger changes phase at most once per frame; events that come too early go to
 * carryOut_ for the next one.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/input/Gamepad.h"

namespace hw {

namespace {
// SDL numbers buttons 1 left, 2 middle, 3 right; the game asks 0 left, 1 right, 2 middle.
int gameButton(int deviceButton) {
  // The result indexes the three-entry button arrays; -1 tells apply() to drop the event.
  switch (deviceButton) {
    case 1:
      return 0;
    case 3:
      return 1;
    case 2:
      return 2;
    default:
      return -1;
  }
}
// Undoes gameButton() for 0, 1 and 2: right is 1 here, 3 in the event, and 1 again in apply().
int deviceButton(int gameButton) { return gameButton == 0 ? 1 : gameButton == 1 ? 3 : 2; }
// True for a finger that has gone, by lift or cancel; it has nothing to do with the left side.
bool left(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

InputSystem::InputSystem(World& world) : WorldSystem(world) {
  // Room for 16 fingers saves early reallocations but is no limit.
  states_.reserve(16);
  touches_.reserve(16);
}

DeviceEventQueue& InputSystem::queue() { return world().system<DeviceEventQueue>(); }

const Touch& InputSystem::getTouch(int index) const {
  if (index < 0 || index >= touchCount())
    throw std::out_of_range("touch " + std::to_string(index) + " of " + std::to_string(touchCount()));
  // The reference points into touches_, which finishFrame() clears and refills, so don't keep it
  // past the frame.
  return touches_[static_cast<size_t>(index)];
}

const Touch* InputSystem::findTouch(int64_t fingerId) const {
  // Searches the published list, so a finger that lifted this frame is still found, with its final
  // phase.
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool InputSystem::getMouseButton(int button) const {
  if (button == 0) return primaryHeldNow_;
  // The range check comes first because a negative button cast to size_t would index far outside
  // the array.
  return button > 0 && button < 3 && buttonHeld_[static_cast<size_t>(button)];
}
bool InputSystem::getMouseButtonDown(int button) const {
  // Compares this frame with the last, so a second finger landing while one is already down gives
  // no new "down".
  if (button == 0) return primaryHeldNow_ && !primaryWasHeld_;
  return button > 0 && button < 3 && buttonDown_[static_cast<size_t>(button)];
}
bool InputSystem::getMouseButtonUp(int button) const {
  if (button == 0) return !primaryHeldNow_ && primaryWasHeld_;
  return button > 0 && button < 3 && buttonUp_[static_cast<size_t>(button)];
}

float InputSystem::getAxis(std::string_view name) const {
  if (name == "Mouse X") return mouseMotion_.x * kMouseAxisPerPixel;
  if (name == "Mouse Y") return mouseMotion_.y * kMouseAxisPerPixel;
  // The gamepad's left stick counts here too, not just the keys.
  if (name == "Horizontal") return walkStick().x;
  if (name == "Vertical") return walkStick().y;
  return 0;
}

Vector2 InputSystem::keyboardStick() const {
  auto held = [&](KeyCode a, KeyCode b) { return getKey(a) || getKey(b) ? 1.0f : 0.0f; };
  Vector2 v(held(KeyCode::D, KeyCode::Right) - held(KeyCode::A, KeyCode::Left),
            held(KeyCode::W, KeyCode::Up) - held(KeyCode::S, KeyCode::Down));
  // Opposite keys cancel out. D and W give (1, 1), about 1.41 long, which is scaled to about
  // (0.71, 0.71) so diagonals are no faster.
  float m = v.magnitude();
  return m > 1 ? v / m : v;
}

Vector2 InputSystem::walkStick() const {
  Vector2 v = keyboardStick() + padStick(false);
  float m = v.magnitude();
  // Key and stick pushed fully the same way add up to 2 and are cut back to 1; a shorter sum keeps
  // its length.
  return m > 1 ? v / m : v;
}

Vector2 InputSystem::padStick(bool right) const {
  // Axes hold their last reported value, so a stick kept still needs no further events.
  auto axis = [&](PadAxis a) { return padAxes_[static_cast<size_t>(a)]; };
  return right ? gamepad::shaped({axis(PadAxis::RightX), axis(PadAxis::RightY)})
               : gamepad::shaped({axis(PadAxis::LeftX), axis(PadAxis::LeftY)});
}

void InputSystem::setScreenSize(int width, int height) {
  // A size with either side zero or negative is dropped whole and the previous one stays.
  if (width > 0 && height > 0) {
    world().screen().width = width;
    world().screen().height = height;
  }
}

// ---- programmatic feed ----

void InputSystem::pressFinger(int64_t fingerId, Vector2 p) {
  queue().push({.kind = DeviceEventKind::FingerDown, .fingerId = fingerId, .x = p.x, .y = p.y});
}
void InputSystem::moveFinger(int64_t fingerId, Vector2 p) {
  queue().push({.kind = DeviceEventKind::FingerMove, .fingerId = fingerId, .x = p.x, .y = p.y});
}
void InputSystem::releaseFinger(int64_t fingerId, Vector2 p) {
  queue().push({.kind = DeviceEventKind::FingerUp, .fingerId = fingerId, .x = p.x, .y = p.y});
}
void InputSystem::cancelFinger(int64_t fingerId) {
  const Touch* t = findTouch(fingerId);
  // An unlisted finger gets a default position, which has no effect: applyFinger() ignores the
  // position of a cancel.
  Vector2 p = t ? t->position : Vector2();
  queue().push({.kind = DeviceEventKind::FingerCancel, .fingerId = fingerId, .x = p.x, .y = p.y});
}
// The motion is worked out before the other overload overwrites fedMouse_. From (100, 50) to (130,
// 50) it is (30, 0), and "Mouse X" reads 3.
void InputSystem::moveMouse(Vector2 p) { moveMouse(p, p - fedMouse_); }
void InputSystem::moveMouse(Vector2 p, Vector2 motion) {
  fedMouse_ = p;
  queue().push({.kind = DeviceEventKind::MouseMove, .x = p.x, .y = p.y, .dx = motion.x, .dy = motion.y});
}
void InputSystem::mouseButton(int button, bool down) {
  // apply() moves the pointer to a button event's position, so the last fed one is sent to keep
  // the pointer in place.
  queue().push({.kind = DeviceEventKind::MouseButton,
                .x = fedMouse_.x,
                .y = fedMouse_.y,
                .button = deviceButton(button),
                .down = down});
}
void InputSystem::key(KeyCode k, bool down) { queue().push({.kind = DeviceEventKind::Key, .down = down, .key = k}); }
void InputSystem::padButton(PadButton b, bool down) {
  queue().push({.kind = DeviceEventKind::PadButton, .button = static_cast<int>(b), .down = down});
}
void InputSystem::padAxis(PadAxis a, float value) {
  // The event carries the axis index in `button` and its value in `x`; apply() reads them back the
  // same way.
  queue().push({.kind = DeviceEventKind::PadAxis, .x = value, .button = static_cast<int>(a)});
}
void InputSystem::focus(bool focused) { queue().push({.kind = DeviceEventKind::Focus, .down = focused}); }

void InputSystem::tap(Vector2 p) {
  // A fresh id per tap keeps overlapping taps from acting as one finger.
  int64_t finger = nextTapFinger_++;
  uint64_t frame = world().time().frameCount;
  ScriptEvent press{.frame = frame};
  press.device = {.kind = DeviceEventKind::FingerDown, .fingerId = finger, .x = p.x, .y = p.y};
  ScriptEvent release = press;
  // If both events come due in the same stage, applyFinger() still holds the lift back a frame, so
  // the touch is seen.
  release.frame = frame + 1;
  release.device.kind = DeviceEventKind::FingerUp;
  player_.schedule(press);
  player_.schedule(release);
}

void InputSystem::tap(const std::string& buttonName) {
  int64_t finger = nextTapFinger_++;
  uint64_t frame = world().time().frameCount;
  // The buffer is reused between calls and appendTap() adds to it, so the previous tap must go
  // first.
  tapEvents_.clear();
  appendTap(tapEvents_, frame, finger, buttonName);
  for (const ScriptEvent& e : tapEvents_) player_.schedule(e);
}

// ---- the input stage ----

void InputSystem::stage(FrameStage s) {
  if (s != FrameStage::Input) return;
  // Must run before the first apply(), or it would wipe the flags and phases set by this frame's
  // events.
  beginFrame();
  DeviceEventQueue& q = queue();
  player_.feed(world(), q, screenWidth(), screenHeight(), tapTargets_);
  // Events held back last frame come first, so each finger's events keep their order.
  carryIn_.swap(carryOut_);
  carryOut_.clear();
  // apply() may append to carryOut_ while this loop runs, which is why the two lists are separate.
  for (const DeviceEvent& e : carryIn_) apply(e);
  carryIn_.clear();
  for (const DeviceEvent& e : q.events()) apply(e);
  q.events().clear();
  // Runs after the events so that it sees this frame's axis values and any loss of focus.
  padLook();
  finishFrame();
}

void InputSystem::beginFrame() {
  // Touches that ended last frame were listed once; now they go.
  std::erase_if(states_, [](const TouchState& s) { return left(s.touch.phase); });
  // Surviving fingers start as Stationary; finishFrame() measures movement from frameStart.
  // Clearing changedPhase lets a carried lift go through.
  for (TouchState& s : states_) {
    s.frameStart = s.touch.position;
    s.touch.deltaPosition = {};
    s.touch.phase = TouchPhase::Stationary;
    s.changedPhase = false;
  }
  blocked_.clear();
  mouseMotion_ = {};
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  keyDown_.fill(false);
  keyUp_.fill(false);
  // Must be saved before finishFrame() works out the new value, or "down" and "up" would not show.
  primaryWasHeld_ = primaryHeldNow_;
}

void InputSystem::apply(const DeviceEvent& e) {
  switch (e.kind) {
    case DeviceEventKind::FingerDown:
    case DeviceEventKind::FingerMove:
    case DeviceEventKind::FingerUp:
    case DeviceEventKind::FingerCancel:
      // A finger changes phase once per frame: a lift in its landing frame (or a new landing
      // in its lifting frame) waits for the next frame, and so does everything after it.
      if (std::find(blocked_.begin(), blocked_.end(), e.fingerId) != blocked_.end() ||
          !applyFinger(e.kind, e.fingerId, {e.x, e.y})) {
        // Once blocked, a finger's later events skip applyFinger(). Down, up, down in one frame:
        // the first lands, the other two are carried; the next frame lifts and carries the last
        // down, which lands in the third.
        if (std::find(blocked_.begin(), blocked_.end(), e.fingerId) == blocked_.end()) blocked_.push_back(e.fingerId);
        carryOut_.push_back(e);
      }
      break;
    case DeviceEventKind::MouseMove:
      mousePosition_ = {e.x, e.y};
      // Several motions in one frame add up, while the position is simply the latest.
      mouseMotion_ += Vector2(e.dx, e.dy);
      if (buttonHeld_[0]) apply({.kind = DeviceEventKind::FingerMove, .fingerId = kMouseFinger, .x = e.x, .y = e.y});
      break;
    case DeviceEventKind::MouseButton: {
      int b = gameButton(e.button);
      if (b < 0) break;
      size_t i = static_cast<size_t>(b);
      mousePosition_ = {e.x, e.y};
      if (e.down == buttonHeld_[i]) break;  // a repeated press or a release of a free button
      // A right click pressed and released within one frame sets both the down and up flags,
      // though held ends false.
      buttonHeld_[i] = e.down;
      (e.down ? buttonDown_ : buttonUp_)[i] = true;
      if (b == 0)
        apply({.kind = e.down ? DeviceEventKind::FingerDown : DeviceEventKind::FingerUp,
               .fingerId = kMouseFinger,
               .x = e.x,
               .y = e.y});
      break;
    }
    case DeviceEventKind::Key: {
      size_t i = index(e.key);
      if (i >= kKeys || e.key == KeyCode::Other) break;
      // Only a change from released to held counts, so key repeats neither set the flag nor tap
      // again.
      if (e.down && !keyHeld_[i]) {
        keyDown_[i] = true;
        if (e.key == KeyCode::Escape) pressFirstOf(gamepad::escapeTargets());
      }
      if (!e.down && keyHeld_[i]) keyUp_[i] = true;
      keyHeld_[i] = e.down;
      break;
    }
    case DeviceEventKind::PadButton: {
      if (e.button < 0 || e.button >= kPadButtons) break;
      auto i = static_cast<size_t>(e.button);
      if (e.down && !padHeld_[i]) pressFirstOf(gamepad::targets(static_cast<PadButton>(e.button)));
      padHeld_[i] = e.down;
      break;
    }
    case DeviceEventKind::PadAxis:
      if (e.button < 0 || e.button >= kPadAxes) break;
      // NaN would pass through clamp, so a reading that is not finite counts as centred.
      padAxes_[static_cast<size_t>(e.button)] = std::isfinite(e.x) ? std::clamp(e.x, -1.0f, 1.0f) : 0.0f;
      break;
    case DeviceEventKind::Focus:
      setFocus(e.down);
      break;
    case DeviceEventKind::Resize:
      setScreenSize(static_cast<int>(std::lround(e.x)), static_cast<int>(std::lround(e.y)));
      break;
  }
}

void InputSystem::setFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  world().setSuspended(!focused);
  if (focused) return;
  // Nothing held in the background is known to be let go there: the system takes the
  // fingers away, and keys, buttons and sticks start again released.
  for (size_t i = 0; i < states_.size(); ++i)
    if (!left(states_[i].touch.phase))
      apply({.kind = DeviceEventKind::FingerCancel,
             .fingerId = states_[i].touch.fingerId,
             .x = states_[i].touch.position.x,
             .y = states_[i].touch.position.y});
  // Held keys report "up" this frame, so code waiting for a release still gets one.
  for (size_t i = 0; i < kKeys; ++i) {
    if (keyHeld_[i]) keyUp_[i] = true;
    keyHeld_[i] = false;
  }
  // Cleared directly, without button events: the mouse finger was already cancelled with the
  // others above.
  for (size_t i = 0; i < buttonHeld_.size(); ++i) {
    if (buttonHeld_[i]) buttonUp_[i] = true;
    buttonHeld_[i] = false;
  }
  padHeld_.fill(false);
  padAxes_.fill(0);
  padLookDown_ = padLookResting_ = false;  // cancelled with the other fingers
}

void InputSystem::pressFirstOf(const std::vector<std::string>& buttons) {
  if (!tapTargets_) return;
  for (const std::string& name : buttons) {
    std::string problem;
    std::optional<Vector2> at = tapTargets_->tapPoint(name, problem);
    // A button that can't be tapped is skipped quietly and the next name tried; `problem` is not
    // reported.
    if (!at) continue;
    // A tap like a scripted one: down now, up in the next frame.
    int64_t finger = nextTapFinger_++;
    apply({.kind = DeviceEventKind::FingerDown, .fingerId = finger, .x = at->x, .y = at->y});
    // Queued straight for the next frame, since applyFinger() would refuse a lift in the landing
    // frame.
    carryOut_.push_back({.kind = DeviceEventKind::FingerUp, .fingerId = finger, .x = at->x, .y = at->y});
    return;
  }
}

// The right stick drags a finger of its own, as a look drag on the right half would. Let go,
// the finger rests a frame before it lifts, as a hand does: the look keeps its last step
// until a resting frame clears it, and the next touch would turn the view by it again.
void InputSystem::padLook() {
  Vector2 stick = padStick(true);
  if (stick != Vector2()) {
    // Pushing the stick again during the resting frame carries on with the same finger.
    padLookResting_ = false;
    if (!padLookDown_) {
      padLookAt_ = {static_cast<float>(screenWidth()) * gamepad::kLookStart.x,
                    static_cast<float>(screenHeight()) * gamepad::kLookStart.y};
      apply({.kind = DeviceEventKind::FingerDown, .fingerId = kPadLookFinger, .x = padLookAt_.x, .y = padLookAt_.y});
      padLookDown_ = true;
      return;
    }
    padLookAt_ += stick * gamepad::kLookPixelsPerFrame;
    apply({.kind = DeviceEventKind::FingerMove, .fingerId = kPadLookFinger, .x = padLookAt_.x, .y = padLookAt_.y});
  } else if (padLookDown_ && !padLookResting_) {
    // Stick pushed in frames 10 to 12: the finger lands in 10, moves in 11 and 12, rests in 13 and
    // lifts in 14.
    padLookResting_ = true;
  } else if (padLookDown_) {
    apply({.kind = DeviceEventKind::FingerUp, .fingerId = kPadLookFinger, .x = padLookAt_.x, .y = padLookAt_.y});
    padLookDown_ = padLookResting_ = false;
  }
}

// Returns false when the event must wait for the next frame.
bool InputSystem::applyFinger(DeviceEventKind kind, int64_t fingerId, Vector2 p) {
  auto it =
      std::find_if(states_.begin(), states_.end(), [&](const TouchState& s) { return s.touch.fingerId == fingerId; });
  // Points into states_, so it must not be used after a push_back, which may move the elements.
  TouchState* s = it == states_.end() ? nullptr : &*it;
  switch (kind) {
    case DeviceEventKind::FingerDown:
      if (!s) {
        TouchState n;
        n.touch = {fingerId, p, {}, TouchPhase::Began};
        n.frameStart = p;
        n.changedPhase = true;
        states_.push_back(n);
        return true;
      }
      if (left(s->touch.phase)) return false;  // lifted this frame; lands again next frame
      s->touch.position = p;                   // a second landing of a finger that is down: a move
      return true;
    case DeviceEventKind::FingerMove:
      // A move for a finger that is not down is used up without effect, not carried.
      if (s && !left(s->touch.phase)) s->touch.position = p;
      return true;
    case DeviceEventKind::FingerUp:
    case DeviceEventKind::FingerCancel:
      if (!s || left(s->touch.phase)) return true;  // nothing down: ignored
      if (s->changedPhase) return false;            // landed this frame: lifts next frame
      // A cancel leaves the finger at its last known position.
      if (kind == DeviceEventKind::FingerUp) s->touch.position = p;
      s->touch.phase = kind == DeviceEventKind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      s->changedPhase = true;
      return true;
    default:
      return true;
  }
}

void InputSystem::finishFrame() {
  touches_.clear();
  bool anyDown = false;
  for (TouchState& s : states_) {
    Touch& t = s.touch;
    if (t.phase == TouchPhase::Began) {
      // Movement within the landing frame is not reported: the position is updated, but the next
      // frame measures from there.
      t.deltaPosition = {};
    } else {
      // The net movement of the frame: x going 100, 110, 105 gives 5. A finger back where it
      // started stays Stationary.
      t.deltaPosition = t.position - s.frameStart;
      if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vector2()) t.phase = TouchPhase::Moved;
    }
    if (!left(t.phase)) anyDown = true;
    touches_.push_back(t);
  }
  // On a phone the first finger is the pointer; the mouse position follows it.
  if (!buttonHeld_[0])
    for (const Touch& t : touches_)
      if (t.fingerId != kMouseFinger) {
        // The earliest listed finger other than the mouse's wins, including taps and
        // kPadLookFinger.
        mousePosition_ = t.position;
        break;
      }
  primaryHeldNow_ = buttonHeld_[0] || anyDown;
}

}  // namespace hw
