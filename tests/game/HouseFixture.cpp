/*
 * Loads the house scene into a world and plays it through the driver as a player would. The steps
 * build on each other: collecting first inspects, inspecting first approaches, and approaching
 * stands at a listed place before aiming. Diagnostics are held in memory from before the load
 * until teardown, so a test can fail on them.
 */
#include "tests/game/HouseFixture.h"

#include <map>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/player/FPSController.h"

namespace hw {

namespace {
// Where to stand to reach each inspectable of the house.
const std::map<std::string, Vector3> kStandingPlaces = {
    {"Key", {2.4f, 0, 13.2f}},
    {"Knife", {3.9f, 0, 13.8f}},
    {"Toy", {-5.5f, 0, 20.2f}},
};
}  // namespace

void HouseTest::SetUp() {
  diagnostics().capture(true);
  diagnostics().clear();
  // The interface's reference resolution: one canvas unit is one pixel.
  world.screen() = {1920, 1080};
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
  driver.frames(60);  // the objects on the table come to rest
}

// Prints the captured lines before clearing them, so they still reach the terminal.
void HouseTest::TearDown() {
  for (auto& l : diagnostics().lines()) std::fprintf(stderr, "diagnostic: %s\n", l.c_str());
  diagnostics().capture(false);
  diagnostics().clear();
}

SceneObject& HouseTest::object(const std::string& path) {
  // The full path wins; only a name without a slash falls back to a search by name.
  Ref<SceneObject> o = world.findPath(path);
  // A stored object lives under its slot: find it by name.
  if (!o && path.find('/') == std::string::npos) o = world.find(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

Placement& HouseTest::body() { return first<FPSController>().placement(); }
Placement& HouseTest::camera() { return Camera::main(world)->placement(); }

void HouseTest::standAt(Vector3 feet) {
  body().setPosition(feet);
  driver.frames(1);
}

// A failed assertion returns from this helper alone, so its callers still run their next step.
void HouseTest::lookAt(const std::string& path) {
  ASSERT_TRUE(driver.aimAt(path)) << "cannot aim at " << path;
  driver.frames(2);
}

void HouseTest::lookAt(Vector3 point) {
  ASSERT_TRUE(driver.aimAt(point));
  driver.frames(2);
}

void HouseTest::approach(const std::string& name) {
  // A name missing from the table throws std::out_of_range here.
  standAt(kStandingPlaces.at(name));
  lookAt(name);
}

void HouseTest::inspect(const std::string& name) {
  approach(name);
  ASSERT_TRUE(driver.tap("InspectButton")) << "inspect " << name;
}

void HouseTest::collect(const std::string& name) {
  inspect(name);
  ASSERT_TRUE(driver.tap("CollectButton")) << "collect " << name;
  driver.frames(2);
}

bool HouseTest::imageShown(const std::string& path) { return on<Image>(path).enabled(); }

// Matches part of the clip's path: "bell" finds "sounds/bell.ogg".
std::vector<SoundRecord> HouseTest::sounds(const std::string& clipName) {
  std::vector<SoundRecord> out;
  for (const SoundRecord& r : world.system<AudioSystem>().started())
    if (r.clip.find(clipName) != std::string::npos) out.push_back(r);
  return out;
}

// Non-fatal, so every captured line is reported.
void HouseTest::expectNoDiagnostics() {
  for (auto& l : diagnostics().lines()) ADD_FAILURE() << "diagnostic: " << l;
}

}  // namespace hw
