// The fixtures of the gameplay tests: a world played through the real input path (Driver),
// with the helpers the tests share: finding objects by path, standing the player somewhere,
// looking at things and reading the record of sounds started. SceneTest builds a small scene
// in code (SceneBuilder); HouseTest (tests/game/HouseFixture.h) loads the whole test house.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "game/demo/Driver.h"
#include "tests/support/SceneBuilder.h"

namespace hw {

class GameTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  World world;
  Driver driver{world, kFrame};

  // Captures diagnostics; the interface's reference resolution: one canvas unit is one pixel.
  void SetUp() override;
  void TearDown() override;

  // By path from a root ("BedroomDoor/Hinge/Lock"), or an active object by its name.
  SceneObject& object(const std::string& path);
  template <class T>
  T& on(const std::string& path) {
    Ref<T> c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  template <class T>
  T& first() {
    Ref<T> c = world.findFirst<T>();
    if (!c) throw std::runtime_error("no such behaviour in the scene");
    return *c;
  }
  InputSystem& input() { return world.system<InputSystem>(); }
  Placement& body();
  Placement& camera();

  // Puts the player's feet at `feet` at once (the body keeps its facing).
  void standAt(Vector3 feet);
  // Turns the view at the object by finger and lets the probe see it.
  void lookAt(const std::string& path);
  void lookAt(Vector3 point);
  // Gets the named inspectable in view; in a small scene the player already stands within
  // reach, so this only looks at it.
  virtual void approach(const std::string& name);
  // The same, then taps inspect.
  void inspect(const std::string& name);
  // The same, then taps collect.
  void collect(const std::string& name);
  bool imageShown(const std::string& path);
  // Every sound started so far whose clip path contains `clipName`.
  std::vector<SoundRecord> sounds(const std::string& clipName);
  // No engine diagnostics were written since the test began.
  void expectNoDiagnostics();
};

// A small scene: the test asks `scene` for the pieces it needs and calls scene.build(). Any
// diagnostic fails the test: in a small scene a missing piece must not go unnoticed.
class SceneTest : public GameTest {
 protected:
  test::SceneBuilder scene{world};

  // Builds the scene and runs its first frame, in which every behaviour starts.
  void start();
  void TearDown() override;
};

}  // namespace hw
