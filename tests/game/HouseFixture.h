// The test house, loaded fresh for every test, for the tests that need the house itself: its
// layout, its rooms and the puzzles between them. Behaviour tests build small scenes instead
// (SceneTest in tests/support/GameTest.h).
#pragma once

#include <string>

#include "tests/support/GameTest.h"

namespace hw {

class HouseTest : public GameTest {
 protected:
  void SetUp() override;

  // Steps up to the named inspectable and looks at it.
  void approach(const std::string& name) override;
};

}  // namespace hw
