// The test house, loaded fresh for every test, with the helpers the gameplay tests share:
// finding objects by path, standing the player somewhere, looking at things through the real
// input path and reading the record of sounds started.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "core/World.h"
#include "game/demo/Driver.h"

namespace hw {

class HouseTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  World world;
  Driver driver{world, kFrame};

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
    if (!c) throw std::runtime_error("no such behaviour in the house");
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
  // Steps up to the named inspectable and looks at it.
  void approach(const std::string& name);
  // The same, then taps inspect.
  void inspect(const std::string& name);
  void collect(const std::string& name);
  bool imageShown(const std::string& path);
  // Every sound started so far whose clip path contains `clipName`.
  std::vector<SoundRecord> sounds(const std::string& clipName);
  // No engine diagnostics were written since the test began.
  void expectNoDiagnostics();
};

}  // namespace hw
