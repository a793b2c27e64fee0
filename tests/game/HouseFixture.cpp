#include "tests/game/HouseFixture.h"

#include <map>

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
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/test_house.json");
  driver.frames(60);  // the objects on the table come to rest
}

void HouseTest::approach(const std::string& name) {
  standAt(kStandingPlaces.at(name));
  lookAt(name);
}

}  // namespace hw
