// The Pellar House loaded headless for the end-to-end tests, with a driver that plays it
// through the real input path; any diagnostic is printed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "core/World.h"
#include "game/demo/Driver.h"

namespace hw::test {

class PellarHouseTest : public ::testing::Test {
 protected:
  World world;
  Driver driver{world};

  void SetUp() override {
    diagnostics().capture(true);
    world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/house.json");
    driver.frames(10);
  }
  void TearDown() override {
    for (auto& l : diagnostics().lines()) std::fprintf(stderr, "diagnostic: %s\n", l.c_str());
    diagnostics().capture(false);
    diagnostics().clear();
  }

  // By name, or by path when it holds a '/'.
  Ref<SceneObject> lookUp(const std::string& path) {
    return path.find('/') == std::string::npos ? world.find(path) : world.findPath(path);
  }
  SceneObject& object(const std::string& path) {
    Ref<SceneObject> o = lookUp(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool active(const std::string& path) {
    Ref<SceneObject> o = lookUp(path);
    return o && o->activeInHierarchy();
  }
};

}  // namespace hw::test
