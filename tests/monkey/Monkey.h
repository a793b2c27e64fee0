// Random play in the house: a seeded monkey feeds random but valid input (fingers that land,
// drag and lift on both halves of the screen, taps on the buttons that are shown, the keys
// W/A/S/D/E, resizes) and runs frames of odd lengths; a watch checks the house after every
// frame. Used by the short run in the tests and by the long run of the monkey program.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/World.h"

namespace hw {
class CharacterCapsule;
}

namespace hw::monkey {

// The play scene's place in the build list.
inline constexpr int kHouseIndex = 2;

// What the watch holds true after every frame; the first break ends the run.
class HouseWatch {
 public:
  // Reads the house's bounds (its floor and ceiling) and the player from the loaded scene.
  explicit HouseWatch(World& world);
  // An empty string while all holds, else what broke.
  std::string check();

 private:
  struct Solid {
    Matrix4x4 toWorld;
    bool door = false;  // the panel of a door or drawer, solid only while closed
  };
  std::string checkPlacements();
  std::string checkPlayer();
  std::map<const Component*, Solid> solids();

  World& world_;
  Vector3 min_, max_;  // the floor's extent in x and z, its top and the ceiling's bottom in y
  Vector3 lastCentre_;
  Ref<CharacterCapsule> lastCapsule_;
  bool haveLast_ = false;
  std::map<const Component*, Solid> lastSolids_;
};

struct Figures {
  uint64_t frames = 0;
  double gameSeconds = 0;
  uint64_t gestures = 0, taps = 0, keys = 0, resizes = 0;
  std::map<std::string, uint64_t> buttonTaps;
  uint64_t doorsOpened = 0;                         // closed to open, counted per door
  double walked = 0;                                // the distance the player's feet covered
  std::map<std::string, uint64_t> roomsVisited;     // frames spent in each room
  uint64_t diagnostics = 0;                         // engine diagnostics written during the run
  std::map<std::string, uint64_t> diagnosticKinds;  // by their first words
};

class Monkey {
 public:
  Monkey(World& world, uint64_t seed);
  // One frame of random input, the frame itself, then the watch. Returns what broke, or "".
  std::string step();
  const Figures& figures() const { return figures_; }
  // The last actions, oldest first, for the report of a failure.
  const std::deque<std::string>& recent() const { return recent_; }

 private:
  struct Gesture {
    int64_t finger;
    Vector2 at, velocity;
    int framesLeft;
  };
  void act();
  void startGesture();
  void moveGestures();
  void tapButton();
  void toggleKey();
  void resize();
  void note(std::string action);
  void countDoors();
  void trackPlayer();
  void drainDiagnostics();
  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  World& world_;
  std::mt19937_64 rng_;
  HouseWatch watch_;
  std::vector<Gesture> gestures_;
  int64_t nextFinger_ = 0;
  std::map<int, bool> keysHeld_;
  std::map<const Component*, bool> doorsOpen_;
  Vector3 lastFeet_;
  bool haveFeet_ = false;
  std::deque<std::string> recent_;
  Figures figures_;
};

// Loads the test house, in the play scene's place in the build list (index 2), into a fresh
// world set up as a headless run.
void loadHouse(World& world, uint64_t seed);

}  // namespace hw::monkey
