// A short monkey run for every seed of the table: random play in the house with the watch
// after every frame (no NaN placement, the player inside the house and above its floors, no
// pass through a closed door or another solid).
#include <gtest/gtest.h>

#include "tests/monkey/Monkey.h"

namespace hw {
namespace {

class MonkeyRun : public ::testing::TestWithParam<uint64_t> {
 protected:
  void TearDown() override {
    diagnostics().capture(false);
    diagnostics().clear();
  }
};

TEST_P(MonkeyRun, TheHouseHoldsForTwoThousandFrames) {
  World world;
  monkey::loadHouse(world, GetParam());
  monkey::Monkey monkey(world, GetParam());
  for (int frame = 0; frame < 2000; ++frame) {
    std::string broke = monkey.step();
    if (broke.empty()) continue;
    std::string recent;
    for (const std::string& a : monkey.recent()) recent += "\n  " + a;
    FAIL() << "seed " << GetParam() << ", frame " << frame << ": " << broke << "\nlast actions:" << recent;
  }
  EXPECT_GT(monkey.figures().gestures, 20u) << "the monkey played";
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace hw
