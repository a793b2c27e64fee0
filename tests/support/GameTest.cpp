/*
 * Carries out the steps that gameplay tests share, driving the world through the driver's aiming
 * and taps and letting frames run so that the game reacts. The steps build on one another:
 * collecting inspects first, and inspecting first approaches. Diagnostics are captured from set-up
 * to tear-down, and a small scene turns those left at its end into failures.
 */
#include "tests/support/GameTest.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/player/FPSController.h"

namespace hw {

void GameTest::SetUp() {
  diagnostics().capture(true);
  diagnostics().clear();
  world.screen() = {1920, 1080};
}

void GameTest::TearDown() {
  for (auto& l : diagnostics().lines()) std::fprintf(stderr, "diagnostic: %s\n", l.c_str());
  diagnostics().capture(false);
  diagnostics().clear();
}

SceneObject& GameTest::object(const std::string& path) {
  // A path from a root wins over a bare name, so the search by name runs just when no root
  // matches.
  if (auto o = world.findPath(path)) return *o;
  // A stored object lives under its slot: find it by name.
  if (path.find('/') == std::string::npos)
    if (auto o = world.find(path)) return *o;
  throw std::runtime_error("no object " + path);
}

Placement& GameTest::body() { return first<FPSController>().placement(); }
Placement& GameTest::camera() { return Camera::main(world)->placement(); }

void GameTest::standAt(Vector3 feet) {
  body().setPosition(feet);
  driver.frames(1);
}

void GameTest::lookAt(const std::string& path) {
  ASSERT_TRUE(driver.aimAt(path)) << "cannot aim at " << path;
  driver.frames(2);
}

void GameTest::lookAt(Vector3 point) {
  ASSERT_TRUE(driver.aimAt(point));
  driver.frames(2);
}

void GameTest::approach(const std::string& name) { lookAt(name); }

void GameTest::inspect(const std::string& name) {
  approach(name);
  ASSERT_TRUE(driver.tap("InspectButton")) << "inspect " << name;
}

void GameTest::collect(const std::string& name) {
  inspect(name);
  ASSERT_TRUE(driver.tap("CollectButton")) << "collect " << name;
  driver.frames(2);
}

bool GameTest::imageShown(const std::string& path) { return on<Image>(path).enabled(); }

std::vector<SoundRecord> GameTest::sounds(const std::string& clipName) {
  // Matches any part of the clip path, so "footstep" finds all four footstep clips and an empty
  // name finds every sound.
  std::vector<SoundRecord> out;
  for (const SoundRecord& r : world.system<AudioSystem>().started())
    if (r.clip.find(clipName) != std::string::npos) out.push_back(r);
  return out;
}

void GameTest::expectNoDiagnostics() {
  for (auto& l : diagnostics().lines()) ADD_FAILURE() << "diagnostic: " << l;
}

void SceneTest::start() {
  scene.build();
  driver.frames(1);
}

void SceneTest::TearDown() {
  // The check must come first, since the base tear-down empties the list. Clearing in between
  // keeps the base from printing the same lines again.
  expectNoDiagnostics();
  diagnostics().clear();
  GameTest::TearDown();
}

}  // namespace hw
