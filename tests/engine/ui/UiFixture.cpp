/*
 * Keeps one recorder for all tests; UiTest::SetUp empties its lists.
 */
#include "tests/engine/ui/UiFixture.h"

namespace hw {

test::RecordingCanvas& test::recordingCanvas() {
  static RecordingCanvas c;
  return c;
}


}  // namespace hw
