/*
 * Reads a text script of input, one command per line, and plays it into the device event queue.
 * Parsing turns lines into events, sorts them by frame and then walks them in time to reject
 * impossible sequences, such as lifting a finger that is up. The player takes over the finished
 * list, and each feed pushes whatever is due by the world's current frame. Drags stay single
 * events until they are played step by step, and a tap's button is looked up only at its press.
 * Within a frame the `order` number decides, and the check and the player must compare it the same
 * way.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <queue>
#include <sstream>

#include "core/FileRead.h"
#include "core/Log.h"
#include "core/World.h"
#include "engine/input/Screen.h"

namespace hw {

// Appends a press and, one frame later, its release, tied together by the finger id. Only the
// button's name is stored, as its place is not known until the press is played. `order` is the
// index at which each event is appended. A `line` of 0 makes the player's messages start with
// "input: " instead of a file position.
void appendTap(std::vector<ScriptEvent>& out, uint64_t frame, int64_t finger, const std::string& button, int line) {
  ScriptEvent press;
  press.frame = frame;
  press.line = line;
  press.kind = ScriptEvent::Kind::TapPress;
  press.device.fingerId = finger;
  press.button = button;
  ScriptEvent release = press;
  release.frame = frame + 1;
  release.kind = ScriptEvent::Kind::TapRelease;
  press.order = out.size();
  out.push_back(press);
  release.order = out.size();
  out.push_back(release);
}

namespace {

// As many as there can be frames in a script line: a drag is played as the frames come.
constexpr long long kMaxDragSteps = 999'999'999'999;

// A position coordinate: pixels, or "NN%" of the screen size.
struct Coord {
  float value = 0;
  // When set, `value` is a share of the screen, so "50%" is held as 0.5 and multiplied by the
  // width or height at playing time.
  bool fraction = false;
};

// Holds the words of one line together with its position, so that each complaint names file and
// line. Reading a word past the end throws std::out_of_range, which is why the commands check
// their word count before they fetch arguments.
class LineParser {
 public:
  LineParser(const std::string& file, int line, std::vector<std::string> tokens)
      : file_(file), line_(line), tokens_(std::move(tokens)) {}

  // Being noreturn lets the lookup functions below end in a call to it without returning a value.
  [[noreturn]] void fail(const std::string& problem) const {
    throw InputScriptError(file_ + ":" + std::to_string(line_) + ": " + problem);
  }
  size_t size() const { return tokens_.size(); }
  const std::string& token(size_t i) const { return tokens_.at(i); }
  void expectCount(size_t n, const char* usage) const {
    if (tokens_.size() != n) fail(std::string("expected \"") + usage + "\"");
  }
  double number(size_t i, const char* what) const {
    const std::string& s = token(i);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole word has to be consumed, so "12px" is refused. The finite check also refuses
    // "nan", "inf" and numbers too large for a double.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
      fail(std::string(what) + " must be a number, not \"" + s + "\"");
    return v;
  }
  long long integer(size_t i, const char* what) const {
    const std::string& s = token(i);
    char* end = nullptr;
    // A value too large for long long comes back as the type's limit, so the range checks that the
    // callers make afterwards still see a huge number.
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || end != s.c_str() + s.size()) fail(std::string(what) + " must be an integer, not \"" + s + "\"");
    return v;
  }
  Coord coord(size_t i, const char* what) const {
    std::string s = token(i);
    if (!s.empty() && s.back() == '%') {
      // A second parser reads the part before the percent sign, so a bad number is still reported
      // with this file and line. A lone "%" leaves an empty word, which number() refuses.
      LineParser inner(file_, line_, {s.substr(0, s.size() - 1)});
      return {static_cast<float>(inner.number(0, what) / 100.0), true};
    }
    return {static_cast<float>(number(i, what)), false};
  }
  int64_t finger(size_t i) const {
    long long f = integer(i, "a finger id");
    if (f < 0 || f > 999) fail("finger ids in scripts are 0..999 (-1 is the mouse, 1000 and up are taps)");
    return f;
  }

 private:
  // A reference, not a copy: the file name must outlive the parser. parse() keeps its parsers
  // local, so its own argument serves.
  const std::string& file_;
  int line_;
  std::vector<std::string> tokens_;
};

// Matches without regard to case, so "escape" and "ESCAPE" both work. An unknown name ends in an
// exception and is never turned into KeyCode::Other.
KeyCode keyNamed(const std::string& name, const LineParser& p) {
  static const std::pair<const char*, KeyCode> keys[] = {
      {"W", KeyCode::W},       {"A", KeyCode::A},           {"S", KeyCode::S},         {"D", KeyCode::D},
      {"E", KeyCode::E},       {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Up", KeyCode::Up},
      {"Down", KeyCode::Down}, {"Left", KeyCode::Left},     {"Right", KeyCode::Right}};
  auto lower = [](std::string s) {
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (auto& [n, k] : keys)
    if (lower(n) == lower(name)) return k;
  p.fail("unknown key \"" + name + "\" (keys: W A S D E Escape Space Up Down Left Right)");
}

PadButton padButtonNamed(const std::string& name, const LineParser& p) {
  static const std::pair<const char*, PadButton> buttons[] = {{"A", PadButton::A},
                                                              {"B", PadButton::B},
                                                              {"X", PadButton::X},
                                                              {"Y", PadButton::Y},
                                                              {"LeftShoulder", PadButton::LeftShoulder},
                                                              {"RightShoulder", PadButton::RightShoulder},
                                                              {"Back", PadButton::Back},
                                                              {"Start", PadButton::Start},
                                                              {"DpadUp", PadButton::DpadUp},
                                                              {"DpadDown", PadButton::DpadDown},
                                                              {"DpadLeft", PadButton::DpadLeft},
                                                              {"DpadRight", PadButton::DpadRight}};
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (auto& [n, b] : buttons)
    if (lower(n) == lower(name)) return b;
  p.fail("unknown gamepad button \"" + name +
         "\" (A B X Y LeftShoulder RightShoulder Back Start DpadUp DpadDown DpadLeft DpadRight)");
}

// `i` is where the optional button word would stand; without it the left button is meant. The
// result stays within 1..3, which the check in parse() relies on to index its array.
int mouseButtonNamed(const LineParser& p, size_t i) {
  if (p.size() <= i) return 1;
  if (p.size() > i + 1) p.fail("expected \"mouse down|up|click [left|right|middle]\"");
  const std::string& b = p.token(i);
  if (b == "left") return 1;
  if (b == "middle") return 2;
  if (b == "right") return 3;
  p.fail("unknown mouse button \"" + b + "\" (left, right or middle)");
}

// Splits at runs of whitespace. That includes the carriage return of a Windows line ending, so it
// never sticks to the last word.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

}  // namespace

InputScript InputScript::load(const std::string& path) {
  std::string text;
  try {
    text = readBoundedFile(path, file_limits::inputScript, "input script");
  } catch (const FileReadError& e) {
    // Rethrown as the script's own error type, so callers handle an unreadable file and a
    // malformed one alike.
    throw InputScriptError(e.what());
  }
  return parse(text, path);
}

// Works in three steps: lines to events in file order, a sort by frame, then a walk in time. Any
// failure throws, so a script that is returned has passed all of them.
InputScript InputScript::parse(const std::string& text, const std::string& file) {
  InputScript script;
  script.file_ = file;
  std::vector<ScriptEvent>& out = script.events_;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Starting from 0 makes "+5" on the first line mean frame 5.
  uint64_t previousFrame = 0;
  // Each tap takes a fresh finger id, so taps that overlap in time do not clash.
  int64_t nextTapFinger = kFirstTapFinger;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Everything from "#" on is dropped, even inside a button name.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::vector<std::string> tokens = split(raw);
    if (tokens.empty()) continue;
    LineParser p(file, lineNo, tokens);
    if (tokens.size() < 2) p.fail("expected \"<frame> <command> ...\"");

    // The frame: absolute, or "+N" after the previous line's frame.
    const std::string& f = tokens[0];
    bool relative = f[0] == '+';
    std::string digits = relative ? f.substr(1) : f;
    // Twelve digits at most keep stoull from overflowing, and the digit test refuses a minus sign,
    // which stoull itself would accept.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        digits.size() > 12)
      p.fail("a line starts with a frame number (or +N), not \"" + f + "\"");
    // Relative frames count from the line above in the file, not from the latest event: 10, +5, +5
    // gives 10, 15, 20. The release that a press or click adds a frame later does not count.
    uint64_t frame = std::stoull(digits) + (relative ? previousFrame : 0);
    previousFrame = frame;

    // Appends one device event and overwrites its x and y with the given coordinates, 0 when there
    // are none. Percentages stay unresolved, because a resize may still come before the event is
    // played.
    auto device = [&](uint64_t atFrame, DeviceEvent e, Coord x = {}, Coord y = {}) {
      ScriptEvent s;
      s.frame = atFrame;
      s.line = lineNo;
      e.x = x.value;
      e.y = y.value;
      s.device = e;
      s.xFraction = x.fraction;
      s.yFraction = y.fraction;
      s.order = out.size();
      out.push_back(s);
    };
    const std::string& cmd = tokens[1];
    using K = DeviceEventKind;
    if (cmd == "down" || cmd == "move" || cmd == "up") {
      p.expectCount(5, "<frame> down|move|up <finger> <x> <y>");
      K kind = cmd == "down" ? K::FingerDown : cmd == "move" ? K::FingerMove : K::FingerUp;
      device(frame, {.kind = kind, .fingerId = p.finger(2)}, p.coord(3, "x"), p.coord(4, "y"));
    } else if (cmd == "cancel") {
      p.expectCount(3, "<frame> cancel <finger>");
      device(frame, {.kind = K::FingerCancel, .fingerId = p.finger(2)});
    } else if (cmd == "drag") {
      p.expectCount(8, "<frame> drag <finger> <x0> <y0> <x1> <y1> <steps>");
      int64_t finger = p.finger(2);
      Coord x0 = p.coord(3, "x0"), y0 = p.coord(4, "y0"), x1 = p.coord(5, "x1"), y1 = p.coord(6, "y1");
      // The steps are interpolated on the raw values and share the start's unit flags, so a drag
      // from pixels to a percentage would mix the two.
      if (x0.fraction != x1.fraction || y0.fraction != y1.fraction)
        p.fail("both ends of a drag use the same unit (pixels or %)");
      long long steps = p.integer(7, "the number of steps");
      if (steps < 1 || steps > kMaxDragSteps) p.fail("a drag takes 1.." + std::to_string(kMaxDragSteps) + " steps");
      device(frame, {.kind = K::FingerDown, .fingerId = finger}, x0, y0);
      // The landing just appended becomes the whole drag. Its moves are not expanded here, so a
      // very long drag still takes one event.
      out.back().kind = ScriptEvent::Kind::Drag;
      out.back().dragTo = {x1.value, y1.value};
      out.back().dragSteps = static_cast<uint64_t>(steps);
    } else if (cmd == "tap") {
      if (tokens.size() < 3) p.fail("expected \"<frame> tap <button object name>\"");
      // The name is the rest of the line, so names with spaces work.
      size_t at = raw.find("tap");
      std::string name = raw.substr(raw.find_first_not_of(" \t", at + 3));
      // Cuts trailing blanks and a carriage return: "20 tap Close Button  # shut" gives "Close
      // Button".
      name.erase(name.find_last_not_of(" \t\r") + 1);
      appendTap(out, frame, nextTapFinger++, name, lineNo);
    } else if (cmd == "tap-at") {
      p.expectCount(4, "<frame> tap-at <x> <y>");
      int64_t finger = nextTapFinger++;
      Coord x = p.coord(2, "x"), y = p.coord(3, "y");
      device(frame, {.kind = K::FingerDown, .fingerId = finger}, x, y);
      device(frame + 1, {.kind = K::FingerUp, .fingerId = finger}, x, y);
    } else if (cmd == "key") {
      p.expectCount(4, "<frame> key down|up|press <key>");
      KeyCode k = keyNamed(tokens[3], p);
      const std::string& how = tokens[2];
      if (how == "down" || how == "press") device(frame, {.kind = K::Key, .down = true, .key = k});
      if (how == "up") device(frame, {.kind = K::Key, .down = false, .key = k});
      if (how == "press") device(frame + 1, {.kind = K::Key, .down = false, .key = k});
      // Checked last, which does no harm: a wrong word matched none of the branches above, so
      // nothing was appended.
      if (how != "down" && how != "up" && how != "press") p.fail("expected \"key down|up|press <key>\"");
    } else if (cmd == "mouse") {
      if (tokens.size() < 3) p.fail("expected \"<frame> mouse move|motion|down|up|click ...\"");
      const std::string& how = tokens[2];
      if (how == "move") {
        p.expectCount(5, "<frame> mouse move <x> <y>");
        device(frame, {.kind = K::MouseMove}, p.coord(3, "x"), p.coord(4, "y"));
      } else if (how == "motion") {
        p.expectCount(5, "<frame> mouse motion <dx> <dy>");
        DeviceEvent e{.kind = K::MouseMove};
        e.dx = static_cast<float>(p.number(3, "dx"));
        e.dy = static_cast<float>(p.number(4, "dy"));
        device(frame, e);
        // The event has no position of its own, only x and y of 0. This flag makes the player put
        // in the pointer's last position.
        out.back().motionOnly = true;
      } else if (how == "down" || how == "up" || how == "click") {
        int b = mouseButtonNamed(p, 3);
        // A click starts as a press, so anything but "up" is down here; its release follows one
        // frame later.
        device(frame, {.kind = K::MouseButton, .button = b, .down = how != "up"});
        if (how == "click") device(frame + 1, {.kind = K::MouseButton, .button = b, .down = false});
      } else {
        p.fail("unknown mouse command \"" + how + "\" (move, motion, down, up, click)");
      }
    } else if (cmd == "pad") {
      if (tokens.size() < 3)
        p.fail("expected \"<frame> pad down|up|press <button>\" or \"<frame> pad stick left|right <x> <y>\"");
      const std::string& how = tokens[2];
      if (how == "down" || how == "up" || how == "press") {
        p.expectCount(4, "<frame> pad down|up|press <button>");
        int b = static_cast<int>(padButtonNamed(tokens[3], p));
        device(frame, {.kind = K::PadButton, .button = b, .down = how != "up"});
        if (how == "press") device(frame + 1, {.kind = K::PadButton, .button = b, .down = false});
      } else if (how == "stick") {
        p.expectCount(6, "<frame> pad stick left|right <x> <y>");
        const std::string& side = tokens[3];
        if (side != "left" && side != "right") p.fail("a gamepad has a left and a right stick, not \"" + side + "\"");
        double x = p.number(4, "x"), y = p.number(5, "y");
        if (std::fabs(x) > 1 || std::fabs(y) > 1) p.fail("a stick reads -1..1 each way");
        bool right = side == "right";
        // One stick line becomes two events in the same frame, first the X axis and then the Y
        // axis, with the axis number carried in `button`.
        DeviceEvent e{.kind = K::PadAxis, .button = static_cast<int>(right ? PadAxis::RightX : PadAxis::LeftX)};
        device(frame, e, {static_cast<float>(x), false});  // an axis carries its value in x
        e.button = static_cast<int>(right ? PadAxis::RightY : PadAxis::LeftY);
        device(frame, e, {static_cast<float>(y), false});
      } else {
        p.fail("unknown gamepad command \"" + how + "\" (down, up, press, stick)");
      }
    } else if (cmd == "focus") {
      p.expectCount(3, "<frame> focus in|out");
      if (tokens[2] != "in" && tokens[2] != "out") p.fail("expected \"<frame> focus in|out\"");
      device(frame, {.kind = K::Focus, .down = tokens[2] == "in"});
    } else if (cmd == "screen") {
      p.expectCount(4, "<frame> screen <width> <height>");
      long long w = p.integer(2, "the width"), h = p.integer(3, "the height");
      if (w < kMinScreenSide || h < kMinScreenSide || w > kMaxScreenSide || h > kMaxScreenSide)
        p.fail("a screen is " + std::to_string(kMinScreenSide) + ".." + std::to_string(kMaxScreenSide) +
               " pixels each way");
      device(frame, {.kind = K::Resize}, {static_cast<float>(w), false}, {static_cast<float>(h), false});
    } else {
      p.fail("unknown command \"" + cmd +
             "\" (down, move, up, cancel, drag, tap, tap-at, key, mouse, pad, focus, screen)");
    }
  }

  // Lines may stand out of time order in the file. Being stable, the sort keeps file order within
  // a frame, so `order` rises there as the player expects.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });

  // Walk the script in time: fingers and the mouse button must be down to move or lift,
  // and up to land; button events take the pointer position the script left. A drag is
  // walked as its landing and its lift; of its moves only the first after a lift of its
  // finger by another line can find the finger up, so only those are looked at.
  struct Check {
    uint64_t frame, order;
    const ScriptEvent* event;
    // Kept apart from the event's own kind, because one drag yields a landing, a lift and
    // sometimes a move, all pointing at the same event.
    DeviceEventKind kind;
  };
  // Same ordering as in the player's feed: frame first, then place in the file. If the two
  // differed, the walk would approve sequences that play differently.
  auto before = [](const Check& a, const Check& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
  };
  std::vector<Check> checks;
  for (const ScriptEvent& e : out) {
    script.lastFrame_ = std::max(script.lastFrame_, e.frame);
    // Named taps are left out: whether their press lands depends on the buttons shown when it is
    // played.
    if (e.kind == ScriptEvent::Kind::Device) checks.push_back({e.frame, e.order, &e, e.device.kind});
    if (e.kind != ScriptEvent::Kind::Drag) continue;
    // A drag at frame 10 with 4 steps lands at 10, moves at 11 to 14 and lifts at 15.
    uint64_t lift = e.frame + e.dragSteps + 1;
    script.lastFrame_ = std::max(script.lastFrame_, lift);
    checks.push_back({e.frame, e.order, &e, DeviceEventKind::FingerDown});
    checks.push_back({lift, e.order, &e, DeviceEventKind::FingerUp});
  }
  std::sort(checks.begin(), checks.end(), before);
  // A priority_queue keeps its greatest element on top, so the reversed comparison brings the
  // earliest move there.
  auto after = [&](const Check& a, const Check& b) { return before(b, a); };
  std::priority_queue<Check, std::vector<Check>, decltype(after)> firstMoves(after);
  std::vector<const ScriptEvent*> dragging;  // drags landed and not yet lifted
  std::vector<int64_t> down;
  // Indexed by button number 1..3; slot 0 stays unused.
  bool buttons[4] = {};
  for (size_t next = 0; next < checks.size() || !firstMoves.empty();) {
    Check c;
    // Merges the sorted checks with moves discovered during the walk. Such a move always comes
    // later than the lift that caused it, so the walk never goes back in time.
    if (!firstMoves.empty() && (next == checks.size() || before(firstMoves.top(), checks[next]))) {
      c = firstMoves.top();
      firstMoves.pop();
    } else {
      c = checks[next++];
    }
    const ScriptEvent& e = *c.event;
    // Has no words to parse; it only supplies fail() with the line of this event.
    LineParser p(file, e.line, {});
    const DeviceEvent& d = e.device;
    bool isDown = std::find(down.begin(), down.end(), d.fingerId) != down.end();
    std::string finger = "finger " + std::to_string(d.fingerId);
    std::string when = " at frame " + std::to_string(c.frame);
    switch (c.kind) {
      case DeviceEventKind::FingerDown:
        if (isDown) p.fail(finger + " is already down" + when);
        down.push_back(d.fingerId);
        if (e.kind == ScriptEvent::Kind::Drag) dragging.push_back(&e);
        break;
      case DeviceEventKind::FingerMove:
        if (!isDown) p.fail(finger + " is not down" + when);
        break;
      case DeviceEventKind::FingerUp:
      case DeviceEventKind::FingerCancel:
        if (!isDown) p.fail(finger + " is not down" + when);
        std::erase(down, d.fingerId);
        // The drag is removed before the loop below, so its own lift does not ask for another of
        // its moves.
        if (e.kind == ScriptEvent::Kind::Drag) std::erase(dragging, &e);
        for (const ScriptEvent* g : dragging) {
          if (g->device.fingerId != d.fingerId) continue;
          // The first move that comes after this lift. Take a drag landing at 10 with 5 steps, its
          // finger lifted by another line at 13. If that line stands below the drag, the move at
          // 13 has already played and 14 is the first to look at; if above, it is 13. Unless the
          // finger has landed again by then, that move fails the check.
          uint64_t at = std::max(g->frame + 1, g->order > c.order ? c.frame : c.frame + 1);
          if (at <= g->frame + g->dragSteps) firstMoves.push({at, g->order, g, DeviceEventKind::FingerMove});
        }
        break;
      case DeviceEventKind::MouseButton:
        // Each button is tracked on its own: pressing one that is held or releasing one that is up
        // is refused.
        if (buttons[d.button] == d.down)
          p.fail(std::string("the mouse button is ") + (d.down ? "already down" : "not down") + when);
        buttons[d.button] = d.down;
        break;
      default:
        break;
    }
  }
  return script;
}

// ---- playing ----

void InputScriptPlayer::play(InputScript script) {
  file_ = script.file();
  events_ = script.events();
  next_ = 0;
  // Parsed events are numbered from 0 to one less than their count, so events scheduled later come
  // after them on a tie.
  nextOrder_ = events_.size();
  drags_.clear();
  taps_.clear();
}

// Inserts an event among those not yet played, behind the ones of the same frame. One whose frame
// has already passed goes to the front of the rest and is played at the next feed.
void InputScriptPlayer::schedule(ScriptEvent e) {
  e.order = nextOrder_++;
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.frame,
                             [](uint64_t f, const ScriptEvent& x) { return f < x.frame; });
  events_.insert(at, std::move(e));
}

ScriptEvent InputScriptPlayer::dragStep(const Drag& d) const {
  const ScriptEvent& s = d.start;
  // Copying the start carries over its line, order and percentage flags, so the step is scaled
  // like the landing.
  ScriptEvent e = s;
  e.kind = ScriptEvent::Kind::Device;
  e.frame = d.frame();
  // One step past the last move is the lift, at the end point.
  if (d.step > s.dragSteps) {
    e.device = {.kind = DeviceEventKind::FingerUp, .fingerId = s.device.fingerId, .x = s.dragTo.x, .y = s.dragTo.y};
    return e;
  }
  // From x 100 to 200 in 4 steps, step 1 gives t = 0.25 and x = 125, and step 4 reaches 200.
  float t = static_cast<float>(d.step) / static_cast<float>(s.dragSteps);
  e.device = {.kind = DeviceEventKind::FingerMove,
              .fingerId = s.device.fingerId,
              .x = s.device.x + (s.dragTo.x - s.device.x) * t,
              .y = s.device.y + (s.dragTo.y - s.device.y) * t};
  return e;
}

// Plays all events up to the current frame, in order, so events of skipped frames are caught up on
// rather than lost. The screen size is a local copy that a resize in the script updates for the
// rest of this call. `targets` may be null; named taps then end in a diagnostic.
void InputScriptPlayer::feed(World& world, DeviceEventQueue& queue, int screenWidth, int screenHeight,
                             TapTargets* targets) {
  uint64_t now = world.time().frameCount;
  // One event per round, since playing it can change what comes next: a landing adds a drag whose
  // steps may be due already.
  for (;;) {
    // The earliest due event: the script's next one or the next step of a drag in flight.
    bool scriptDue = next_ < events_.size() && events_[next_].frame <= now;
    // Points into `drags_`, so it is good only until that vector changes; each round looks it up
    // anew.
    Drag* drag = nullptr;
    for (Drag& d : drags_)
      if (d.frame() <= now &&
          (!drag || d.frame() < drag->frame() || (d.frame() == drag->frame() && d.start.order < drag->start.order)))
        drag = &d;
    if (drag && scriptDue) {
      const ScriptEvent& s = events_[next_];
      // The script's event goes first if it is earlier, or if it stands higher in the file within
      // the same frame.
      if (s.frame < drag->frame() || (s.frame == drag->frame() && s.order < drag->start.order)) drag = nullptr;
    }
    if (drag) {
      playDevice(dragStep(*drag), queue, screenWidth, screenHeight);
      // Steps run from 1 to dragSteps + 1, the last being the lift. With 4 steps the drag is
      // removed after step 5.
      if (++drag->step > drag->start.dragSteps + 1) drags_.erase(drags_.begin() + (drag - drags_.data()));
      continue;
    }
    if (!scriptDue) break;
    ScriptEvent e = events_[next_++];
    std::string where = e.line ? file_ + ":" + std::to_string(e.line) + ": " : std::string("input: ");
    switch (e.kind) {
      case ScriptEvent::Kind::Device:
        playDevice(e, queue, screenWidth, screenHeight);
        break;
      case ScriptEvent::Kind::Drag:
        playDevice(e, queue, screenWidth, screenHeight);  // the landing
        // The landing counts as step 0, so the next one to play is 1.
        drags_.push_back({e, 1});
        break;
      case ScriptEvent::Kind::TapPress: {
        // This text is what gets reported when there are no targets to ask.
        std::string problem = "no interface is running";
        std::optional<Vector2> at;
        if (targets) at = targets->tapPoint(e.button, problem);
        if (!at) {
          diagnostic(where + "cannot tap \"" + e.button + "\" at frame " + std::to_string(e.frame) + ": " + problem);
          // No tap is recorded, so the release that follows finds nothing to lift.
          break;
        }
        // The point is remembered so that the release lifts exactly where the press landed, even
        // if the button has moved or vanished in between.
        taps_.push_back({e.device.fingerId, *at});
        queue.push({.kind = DeviceEventKind::FingerDown, .fingerId = e.device.fingerId, .x = at->x, .y = at->y});
        break;
      }
      case ScriptEvent::Kind::TapRelease: {
        auto it =
            std::find_if(taps_.begin(), taps_.end(), [&](const TapPoint& t) { return t.finger == e.device.fingerId; });
        if (it == taps_.end()) break;  // the press found no button; already reported
        queue.push(
            {.kind = DeviceEventKind::FingerUp, .fingerId = it->finger, .x = it->position.x, .y = it->position.y});
        taps_.erase(it);
        break;
      }
    }
  }
}

// Completes an event with what is known only now, then queues it. The size is taken by reference
// so that a resize reaches the caller's later events. The order matters: percentages become pixels
// before the motion is measured and the pointer position stored.
void InputScriptPlayer::playDevice(const ScriptEvent& e, DeviceEventQueue& queue, int& screenWidth, int& screenHeight) {
  DeviceEvent d = e.device;
  if (d.kind == DeviceEventKind::Resize) {  // later percentages of this frame use the new size
    screenWidth = static_cast<int>(d.x);
    screenHeight = static_cast<int>(d.y);
  }
  // With a width of 1280, 50% becomes 640.
  if (e.xFraction) d.x *= static_cast<float>(screenWidth);
  if (e.yFraction) d.y *= static_cast<float>(screenHeight);
  if (e.motionOnly) {
    // Relative motion only (a locked cursor): the pointer stays where it was.
    d.x = lastMouse_.x;
    d.y = lastMouse_.y;
  }
  if (d.kind == DeviceEventKind::MouseMove && !e.motionOnly) {
    // A move carries its motion from where the pointer was (none for the first one).
    if (mouseKnown_) {
      // From 100 to 130 gives a dx of 30.
      d.dx = d.x - lastMouse_.x;
      d.dy = d.y - lastMouse_.y;
    }
    // Only moves with a position set this; relative motion alone does not make the pointer's place
    // known.
    mouseKnown_ = true;
  }
  if (d.kind == DeviceEventKind::MouseMove) lastMouse_ = {d.x, d.y};
  if (d.kind == DeviceEventKind::MouseButton) {
    // Scripted button events carry no position of their own, so they happen where the pointer was
    // left.
    d.x = lastMouse_.x;
    d.y = lastMouse_.y;
  }
  queue.push(d);
}

}  // namespace hw
