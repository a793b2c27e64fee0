#include "tests/monkey/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/puzzles/InspectItems.h"

namespace hw::monkey {

namespace {

// Bullet keeps a skin between the capsule and what it touches, and a slide along two walls in
// one frame bends the path: only a centre this far inside a solid is a pass through it.
constexpr float kInsideMargin = 0.02f;
// The feet may sink this far into the floor (the capsule's skin, a step down).
constexpr float kFloorTolerance = 0.05f;

std::string describe(Vector3 v) {
  char s[96];
  std::snprintf(s, sizeof s, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
  return s;
}

bool sameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// Whether the segment a..b meets the box -half..half (slab test).
bool segmentMeetsBox(Vector3 a, Vector3 b, Vector3 half) {
  float t0 = 0, t1 = 1;
  const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, h[3] = {half.x, half.y, half.z};
  for (int i = 0; i < 3; ++i) {
    float d = pb[i] - pa[i];
    if (std::fabs(d) < 1e-9f) {
      if (pa[i] < -h[i] || pa[i] > h[i]) return false;
      continue;
    }
    float u0 = (-h[i] - pa[i]) / d, u1 = (h[i] - pa[i]) / d;
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    if (t0 > t1) return false;
  }
  return true;
}

SceneObject& required(World& world, const std::string& path) {
  Ref<SceneObject> o = world.findPath(path);
  if (!o) throw std::runtime_error("the house has no " + path);
  return *o;
}

}  // namespace

void loadHouse(World& world, uint64_t seed) {
  diagnostics().capture(true);
  diagnostics().clear();
  world.random().reseed(seed);
  world.screen() = {1920, 1080};
  // A headless run: real time and the clock on the wall follow game time.
  world.setRealtimeSource([&world] { return world.time().time; });
  std::string listFile = assets::resolve("scenes/build.json");
  std::ifstream in(listFile);
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (!list.is_array()) throw std::runtime_error(listFile + ": not a build list");
  std::vector<std::string> files;
  for (auto& f : list) files.push_back(f.get<std::string>());
  // The monkey plays the test house, one storey whose floor and ceiling bound the player; the
  // Pellar House's floors are walked by the collider test (tests/e2e/HouseCollidersTest.cpp).
  // In the play scene's place, so a restart or the way back from the menu finds it again.
  files.at(kHouseIndex) = "scenes/test_house.json";
  world.setBuildList(files);
  world.loadSceneNow(assets::resolve(files.at(kHouseIndex)), kHouseIndex);
  if (world.activeSceneName() != "House") throw std::runtime_error("the test house is not named House");
}

// ---- the watch ----

HouseWatch::HouseWatch(World& world) : world_(world) {
  const Placement& floor = required(world, "House/Floor").placement();
  const Placement& ceiling = required(world, "House/Ceiling").placement();
  Vector3 f = floor.position(), fs = floor.lossyScale();
  min_ = {f.x - fs.x / 2, f.y + fs.y / 2, f.z - fs.z / 2};
  max_ = {f.x + fs.x / 2, ceiling.position().y - ceiling.lossyScale().y / 2, f.z + fs.z / 2};
}

std::string HouseWatch::check() {
  if (std::string broke = checkPlacements(); !broke.empty()) return broke;
  return checkPlayer();
}

std::string HouseWatch::checkPlacements() {
  for (const auto& o : world_.objects()) {
    if (!o->alive()) continue;
    const Placement& p = o->placement();
    if (!p.localPosition().isFinite() || !p.localRotation().isFinite() || !p.localScale().isFinite() ||
        !p.position().isFinite() || !p.rotation().isFinite())
      return "\"" + o->path() + "\" has a non-finite placement";
  }
  return "";
}

std::map<const Component*, HouseWatch::Solid> HouseWatch::solids() {
  std::set<const SceneObject*> panels;
  std::vector<Ref<InspectItems>> doors;
  world_.findAll(doors);
  for (auto& d : doors)
    if (d->asset) panels.insert(d->asset.get());
  std::vector<Ref<BoxCollider>> boxes;
  world_.findAll(boxes);
  std::map<const Component*, Solid> out;
  for (auto& b : boxes) {
    if (!b->isActiveAndEnabled() || b->isTrigger || b->attachedRigidbody()) continue;
    Solid s;
    s.toWorld = b->placement().localToWorldMatrix() * Matrix4x4::translate(b->center) * Matrix4x4::scale(b->size);
    s.door = panels.count(&b->object()) != 0;
    out[b.get()] = s;
  }
  return out;
}

std::string HouseWatch::checkPlayer() {
  Ref<CharacterCapsule> capsule = world_.findFirst<CharacterCapsule>();
  if (!capsule) return "the player is gone";
  // A restart brings a new player at the start: no path from where the old one stood.
  if (capsule != lastCapsule_) haveLast_ = false;
  lastCapsule_ = capsule;
  const Placement& body = capsule->placement();
  Vector3 feet = body.position();
  Vector3 centre = body.transformPoint(capsule->center);
  if (feet.x < min_.x || feet.x > max_.x || feet.z < min_.z || feet.z > max_.z || feet.y > max_.y)
    return "the player left the house: feet at " + describe(feet);
  if (feet.y < min_.y - kFloorTolerance) return "the player fell through the floor: feet at " + describe(feet);

  // A solid that stood still and stayed solid since the last frame must not have been
  // crossed by the capsule's centre: through a closed door, a wall or the furniture.
  std::map<const Component*, Solid> now = solids();
  std::string broke;
  if (haveLast_)
    for (const auto& [collider, solid] : now) {
      auto was = lastSolids_.find(collider);
      if (was == lastSolids_.end() || !sameMatrix(was->second.toWorld, solid.toWorld)) continue;
      Matrix4x4 toLocal = solid.toWorld.inverse();
      Vector3 half;
      float* h[3] = {&half.x, &half.y, &half.z};
      bool thick = true;
      for (int axis = 0; axis < 3; ++axis) {
        Vector3 column{solid.toWorld.m[axis][0], solid.toWorld.m[axis][1], solid.toWorld.m[axis][2]};
        *h[axis] = 0.5f - kInsideMargin / column.magnitude();
        thick = thick && *h[axis] > 0;
      }
      if (!thick) continue;
      if (segmentMeetsBox(toLocal.multiplyPoint3x4(lastCentre_), toLocal.multiplyPoint3x4(centre), half)) {
        broke = std::string(solid.door ? "the player passed through the closed door " : "the player passed into ") +
                "\"" + static_cast<const Collider*>(collider)->object().path() + "\": from " + describe(lastCentre_) +
                " to " + describe(centre);
        break;
      }
    }
  lastSolids_ = std::move(now);
  lastCentre_ = centre;
  haveLast_ = true;
  return broke;
}

// ---- the monkey ----

Monkey::Monkey(World& world, uint64_t seed) : world_(world), rng_(seed), watch_(world) {}

void Monkey::note(std::string action) {
  recent_.push_back("frame " + std::to_string(world_.time().frameCount) + ": " + std::move(action));
  if (recent_.size() > 40) recent_.pop_front();
}

void Monkey::startGesture() {
  InputSystem& input = world_.system<InputSystem>();
  const float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
  const float unit = h / 1080;  // the interface scales with the screen's height
  Gesture g;
  // A finger id not in use: ids are reused as on a device.
  do g.finger = nextFinger_++ % 1000;
  while (std::any_of(gestures_.begin(), gestures_.end(), [&](const Gesture& o) { return o.finger == g.finger; }));
  if (chance(0.5)) {
    // Left half: mostly the joystick, pushed and held a while to walk somewhere.
    bool stick = chance(0.6);
    g.at =
        stick ? Vector2{uniform(110, 410) * unit, uniform(110, 410) * unit} : Vector2{uniform(0, w / 2), uniform(0, h)};
    float angle = uniform(0, 2 * mathf::Pi), speed = uniform(0, stick ? 8 : 40) * unit;
    g.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    g.framesLeft = chance(0.2) ? 0 : static_cast<int>(uniform(1, stick ? 600 : 180));
  } else {
    // Right half: looks around.
    g.at = {uniform(w / 2, w), uniform(0, h)};
    float angle = uniform(0, 2 * mathf::Pi), speed = uniform(0, 30) * unit;
    g.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    g.framesLeft = chance(0.2) ? 0 : static_cast<int>(uniform(1, 120));
  }
  input.pressFinger(g.finger, g.at);
  ++figures_.gestures;
  char s[96];
  std::snprintf(s, sizeof s, "finger %lld down at (%.0f, %.0f) for %d frames", static_cast<long long>(g.finger), g.at.x,
                g.at.y, g.framesLeft);
  note(s);
  gestures_.push_back(g);
}

void Monkey::moveGestures() {
  InputSystem& input = world_.system<InputSystem>();
  const float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
  for (size_t i = 0; i < gestures_.size();) {
    Gesture& g = gestures_[i];
    if (g.framesLeft-- > 0) {
      g.velocity = g.velocity + Vector2{uniform(-1, 1), uniform(-1, 1)};
      g.at = {std::clamp(g.at.x + g.velocity.x, 0.0f, w - 1), std::clamp(g.at.y + g.velocity.y, 0.0f, h - 1)};
      input.moveFinger(g.finger, g.at);
      ++i;
      continue;
    }
    if (chance(0.9)) {
      input.releaseFinger(g.finger, g.at);
      note("finger " + std::to_string(g.finger) + " up");
    } else {
      input.cancelFinger(g.finger);
      note("finger " + std::to_string(g.finger) + " cancelled");
    }
    gestures_.erase(gestures_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Monkey::tapButton() {
  // The bag opens a panel that stops the walk: it is tapped less often than the others and
  // its panel closed more often, so that most of a run is spent walking about the house.
  static const std::map<std::string, double> weights = {{"InventoryButton", 0.2}, {"CloseInventory", 3}};
  std::vector<Ref<Button>> buttons;
  world_.findAll(buttons);
  std::vector<std::string> shown;
  std::vector<double> weight;  // times the base chance of a tap
  for (auto& b : buttons) {
    Ref<Image> image = b->object().getComponent<Image>();
    if (!image || !image->isActiveAndEnabled()) continue;
    shown.push_back(b->object().name());
    auto w = weights.find(shown.back());
    weight.push_back(w == weights.end() ? 1.0 : w->second);
  }
  // Each shown button has its own chance per frame, at most one tap a frame.
  std::vector<size_t> chosen;
  for (size_t i = 0; i < shown.size(); ++i)
    if (chance(0.005 * weight[i])) chosen.push_back(i);
  if (chosen.empty()) return;
  const std::string& name = shown[chosen[std::uniform_int_distribution<size_t>(0, chosen.size() - 1)(rng_)]];
  world_.system<InputSystem>().tap(name);
  ++figures_.taps;
  ++figures_.buttonTaps[name];
  note("tap " + name);
}

void Monkey::toggleKey() {
  static const KeyCode keys[] = {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::E};
  static const char* names[] = {"W", "A", "S", "D", "E"};
  int k = std::uniform_int_distribution<int>(0, 4)(rng_);
  bool down = !keysHeld_[k];
  keysHeld_[k] = down;
  world_.system<InputSystem>().key(keys[k], down);
  ++figures_.keys;
  note(std::string("key ") + (down ? "down " : "up ") + names[k]);
}

void Monkey::resize() {
  static const int sizes[][2] = {{1920, 1080}, {1280, 720},  {2400, 1080}, {1080, 1920}, {800, 600},
                                 {320, 240},   {3200, 1440}, {2732, 2048}, {640, 1136}};
  int w, h;
  if (chance(0.7)) {
    const auto& s = sizes[std::uniform_int_distribution<size_t>(0, std::size(sizes) - 1)(rng_)];
    w = s[0];
    h = s[1];
  } else {
    w = static_cast<int>(uniform(160, 4096));
    h = static_cast<int>(uniform(160, 4096));
  }
  DeviceEvent e;
  e.kind = DeviceEventKind::Resize;
  e.x = static_cast<float>(w);
  e.y = static_cast<float>(h);
  world_.system<DeviceEventQueue>().push(e);
  ++figures_.resizes;
  note("resize to " + std::to_string(w) + "x" + std::to_string(h));
}

void Monkey::act() {
  if (gestures_.size() < 3 && chance(0.03)) startGesture();
  moveGestures();
  tapButton();
  if (chance(0.01)) toggleKey();
  if (chance(0.002)) resize();
}

void Monkey::countDoors() {
  std::vector<Ref<InspectItems>> doors;
  world_.findAll(doors);
  for (auto& d : doors) {
    bool& open = doorsOpen_[d.get()];
    if (d->isOn && !open) ++figures_.doorsOpened;
    open = d->isOn;
  }
}

// The rooms of the test house (x0, x1, z0, z1), for the figures only.
void Monkey::trackPlayer() {
  Ref<CharacterCapsule> capsule = world_.findFirst<CharacterCapsule>();
  if (!capsule) return;
  Vector3 feet = capsule->placement().position();
  if (haveFeet_) figures_.walked += Vector3::distance(feet, lastFeet_);
  lastFeet_ = feet;
  haveFeet_ = true;
  struct Room {
    const char* name;
    float x0, x1, z0, z1;
  };
  static const Room rooms[] = {
      {"hall", -8, 8, -8, 8}, {"study", -8, 8, 8, 24}, {"bedroom", 8, 22, -7, 7}, {"closet", -12, -8, 14, 18}};
  const char* in = "elsewhere";
  for (const Room& r : rooms)
    if (feet.x >= r.x0 && feet.x <= r.x1 && feet.z >= r.z0 && feet.z <= r.z1) in = r.name;
  ++figures_.roomsVisited[in];
}

void Monkey::drainDiagnostics() {
  for (const std::string& line : diagnostics().lines()) {
    ++figures_.diagnostics;
    std::string kind = line.substr(0, std::min(line.find('"'), size_t{48}));
    ++figures_.diagnosticKinds[kind];
  }
  diagnostics().clear();
}

std::string Monkey::step() {
  act();
  // Odd frame times, spread evenly on a log scale between 1/240 and 1/10 s.
  float dt = std::exp(uniform(std::log(1.0f / 240), std::log(1.0f / 10)));
  world_.frame(dt);
  ++figures_.frames;
  // The game-over panel's main-menu button leaves the play scene: the monkey goes back in.
  if (world_.activeSceneBuildIndex() != kHouseIndex) {
    world_.loadSceneNow(assets::resolve(world_.buildList().at(kHouseIndex)), kHouseIndex);
    note("back into the house");
  }
  figures_.gameSeconds += dt;
  for (const std::string& line : diagnostics().lines())
    if (line.find("non-finite") != std::string::npos) return "a placement was given a non-finite value: " + line;
  drainDiagnostics();
  countDoors();
  trackPlayer();
  return watch_.check();
}

}  // namespace hw::monkey
