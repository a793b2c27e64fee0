#include "tests/engine/ui/UiFixture.h"

namespace hw {

test::RecordingCanvas& test::recordingCanvas() {
  static RecordingCanvas c;
  return c;
}

// The renderer is not linked into these tests; the interface draws into a recorder.
Canvas2D& canvas2D(World&) { return test::recordingCanvas(); }

}  // namespace hw
