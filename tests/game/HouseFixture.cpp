#include "tests/game/HouseFixture.h"

#include <map>

#include "engine/ads/Ads.h"
#include "engine/ads/RecordingAdService.h"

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
  GameTest::SetUp();
  // Adverts answer from a script and record what was asked; they end by themselves.
  Ads::setService(world, std::make_unique<RecordingAdService>());
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
  driver.frames(60);  // the objects on the table come to rest
}

void HouseTest::approach(const std::string& name) {
  standAt(kStandingPlaces.at(name));
  lookAt(name);
}

}  // namespace hw
